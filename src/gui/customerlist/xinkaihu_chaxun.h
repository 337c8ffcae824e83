#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace hc {

class Database;
class DataGrid;

// 新开户查询: the customers who opened an account, of the current year or of
// an archived one, optionally within a range of opening days; exports them
// and deletes an archived new account with that year's items and payments.
class TFxinkaihu_chaxun : public QDialog {
  Q_OBJECT

 public:
  explicit TFxinkaihu_chaxun(Database& db, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // 查询
  QRadioButton* rb1;     // 当前年度
  QRadioButton* rb2;     // 历史年度
  QComboBox* ComboBox1;  // the archived year
  QCheckBox* CheckBox2;  // 开户日期
  QDateEdit* dp1;
  QDateEdit* dp2;
  QPushButton* Button1;  // 查询
  QPushButton* Button2;  // 导出到EXCEL
  QPushButton* Button3;  // 删除
  DataGrid* DBGridEh1;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void enableDelete();

  Database& db_;
  bool mayDelete_ = false;
};

}  // namespace hc
