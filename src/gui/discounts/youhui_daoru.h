#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 优惠信息导入: discounts and reductions from a workbook, staged first and
// then applied to the current year's heating-fee items.
class TFyouhui_daoru : public QDialog {
  Q_OBJECT

 public:
  explicit TFyouhui_daoru(Database& db, QWidget* parent = nullptr);

  QPushButton* Button1;  // 成批从EXCEL导入到临时表
  QPushButton* Button3;  // 清空临时表
  QPushButton* Button2;  // 开始从临时表生成正式收费记录
  DataGrid* DBGridEh1;   // the operator's staged rows
  QGroupBox* GroupBox1;  // 联系地址错误数据
  DataGrid* DBGridEh2;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void showStaged();

  Database& db_;
};

}  // namespace hc
