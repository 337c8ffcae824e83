#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// 客户地址变更: moves one customer, with all his records, to a new contact address.
class TFdizhi_biangeng : public QDialog {
  Q_OBJECT

 public:
  explicit TFdizhi_biangeng(Database& db, QWidget* parent = nullptr);

  // Presets the old and the new address (the customer list's popup entry).
  void setAddresses(const QString& oldAddress, const QString& newAddress);
  // Whether an address change was committed while the window was open.
  bool changed() const { return changed_; }

  QLineEdit* Edit1;      // 原客户地址 (read-only)
  QLineEdit* Edit2;      // 修改后地址
  QPushButton* Button1;  // 选择
  QPushButton* Button2;  // 确定
  QPushButton* Button3;  // 取消

 Q_SIGNALS:
  // A customer moved from one address to another (committed).
  void addressChanged(const QString& from, const QString& to);

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
  bool changed_ = false;
};

}  // namespace hc
