#pragma once

#include <QDialog>

#include "engine/admin/data_initialisation.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace hc {

class Database;

// 数据初始化: after the maintenance password, empties the chosen groups of data.
class Tfshujv_chushihua : public QDialog {
  Q_OBJECT

 public:
  explicit Tfshujv_chushihua(Database& db, QWidget* parent = nullptr);

  QTabWidget* PageControl1;
  QWidget* TabSheet1;  // 一、删除数据
  QLabel* Label1;
  QLineEdit* Edit1;  // 数据初始化密码
  QCheckBox* CheckBox1;  // 客户数据
  QCheckBox* CheckBox2;  // 区域数据
  QCheckBox* CheckBox3;  // 业务数据
  QPushButton* Button1;  // 清除数据
  QPushButton* Button2;  // 退出
  QLabel* Label2;        // while the password is the default: says so
  QPushButton* Button3;  // 修改维护密码, shown with Label2

 Q_SIGNALS:
  // The chosen groups were emptied (the session's year follows already).
  void initialised(const InitialisationChoice& choice);

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  // Only the right password leaves the first page.
  void PageControl1Changing(int index);
  bool passwordAccepted();

  Database& db_;
};

}  // namespace hc
