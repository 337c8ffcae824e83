#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace hc {

class Database;
struct CustomerType;

// 客户类型及收费标准修改: gives one customer type a new name and new prices,
// carrying its customers along.
class TFbiaozhun_xiugai : public QDialog {
  Q_OBJECT

 public:
  explicit TFbiaozhun_xiugai(Database& db, QWidget* parent = nullptr);

  // Shows the type in 原信息 and presets 修改后信息 with the same values.
  void setType(const CustomerType& type);

  // 原信息, read-only
  QLineEdit* Edit1;  // 客户类型
  QLineEdit* Edit2;  // 热费标准
  QLineEdit* Edit5;  // 开户费单价
  QLineEdit* Edit7;  // 物业费单价
  // 修改后信息
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  QLineEdit* Edit6;
  QLineEdit* Edit8;
  QPushButton* Button1;  // 修改
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
};

}  // namespace hc
