#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;

// OEM信息设置: a reseller's program and firm names and contact data, kept in sz.ini.
// Accepted once they are saved; the opener then shows the new caption.
class TFoem : public QDialog {
  Q_OBJECT

 public:
  TFoem(Database& db, QString szIniPath, QWidget* parent = nullptr);

  QLineEdit* Edit1;  // 程序全称
  QLineEdit* Edit2;  // 公司全称
  QLineEdit* Edit3;  // 联系电话
  QLineEdit* Edit4;  // 联系QQ
  QLineEdit* Edit5;  // EMAIL
  QLineEdit* Edit6;  // 网站
  QLabel* Label7;    // the two notes
  QLabel* Label8;
  QPushButton* Button1;  // 设置
  QPushButton* Button2;  // 取消

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
  QString szIniPath_;
};

}  // namespace hc
