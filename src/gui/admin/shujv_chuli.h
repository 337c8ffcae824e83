#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// 请输入数据处理密码: the maintenance password that opens data verification.
class TFshujv_chuli : public QDialog {
  Q_OBJECT

 public:
  explicit TFshujv_chuli(Database& db, QWidget* parent = nullptr);

  QLabel* Label1;
  QLineEdit* Edit1;  // 密码
  QPushButton* Button1;  // 确定
  QPushButton* Button2;  // 退出
  QLabel* Label2;        // while the password is the default: says so
  QPushButton* Button3;  // 修改维护密码, shown with Label2

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
};

}  // namespace hc
