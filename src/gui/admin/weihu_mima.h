#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// 修改维护密码: an administrator replaces the password of data verification and
// data initialisation (the old one, the new one twice).
class TFweihu_mima : public QDialog {
  Q_OBJECT

 public:
  explicit TFweihu_mima(Database& db, QWidget* parent = nullptr);

  QLineEdit* Edit1;  // 原密码
  QLineEdit* Edit2;  // 新密码
  QLineEdit* Edit3;  // 确认新密码
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();

 private:
  Database& db_;
};

// The gates' notice: `notice` and `change` show only while the maintenance
// password is still the program's default; `change` opens TFweihu_mima and
// hides them once the password was changed.
void offerMaintenancePasswordChange(QWidget* gate, Database& db, QLabel* notice, QPushButton* change);

}  // namespace hc
