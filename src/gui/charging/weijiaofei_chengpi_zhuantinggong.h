#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace hc {

class Database;

// 当前年度未交费客户成批转为停供客户: lists the customers in use who have paid
// nothing this year and turns the ticked ones into stopped customers.
class TFUweijiaofei_chengpi_zhuantinggong : public QDialog {
  Q_OBJECT

 public:
  explicit TFUweijiaofei_chengpi_zhuantinggong(Database& db, QWidget* parent = nullptr);

  QLabel* Label1;               // what the window is meant for
  QPushButton* Button1;         // 查询
  QTreeWidget* CheckListBox1;   // one line per customer, a tick box in the first column
  QCheckBox* CheckBox1;         // 全选
  QPushButton* Button2;         // 开始转换
  QPushButton* Button3;         // 退出

  // The addresses of the ticked lines, in list order.
  QStringList checkedAddresses() const;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void CheckBox1Click();

 private:
  Database& db_;
};

}  // namespace hc
