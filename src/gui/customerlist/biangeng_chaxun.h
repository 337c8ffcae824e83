#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 面积变更查询: the recorded changes of heated area, by year, by day of change
// and by the exact customer name; exported as shown.
class TFbiangeng_chaxun : public QDialog {
  Q_OBJECT

 public:
  explicit TFbiangeng_chaxun(Database& db, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // 操作
  QCheckBox* CheckBox1;  // 变更年度
  QComboBox* ComboBox1;  // the year, typed
  QCheckBox* CheckBox2;  // 操作日期
  QDateEdit* dp1;
  QDateEdit* dp2;
  QCheckBox* CheckBox3;  // 指定客户
  QLineEdit* Edit1;      // the customer's name, exact
  QPushButton* Button1;  // 查询
  QPushButton* Button2;  // 导出到EXCEL
  DataGrid* DBGridEh1;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();

 private:
  Database& db_;
};

}  // namespace hc
