#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 欠费信息导入: fee items of any year and name from a workbook, staged under
// the operator's name first and then added to the customers' items.
class TFqianfei_daoru : public QDialog {
  Q_OBJECT

 public:
  explicit TFqianfei_daoru(Database& db, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // 操作
  QPushButton* Button1;  // 读取EXCLE文件到临时表
  QPushButton* Button2;  // 开始从临时表生成正式收费记录
  QPushButton* Button3;  // 清空临时表
  DataGrid* DBGridEh1;   // the operator's staged rows
  QGroupBox* GroupBox2;  // 联系地址错误数据
  DataGrid* DBGridEh2;
  QGroupBox* GroupBox3;  // 不能生成的数据: the other refused rows with why
  DataGrid* DBGridEh3;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void showStaged();
  void hideRefusals();

  Database& db_;
};

}  // namespace hc
