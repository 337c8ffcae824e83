#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 青澜汇岩热力数据导入模块: one firm's payments keyed by card number, read into
// the workstation's scratch table (emptied on opening) and turned into
// payments of the current year's heating-fee items.
class TFqinglan_huiyan_daoru : public QDialog {
  Q_OBJECT

 public:
  TFqinglan_huiyan_daoru(Database& main, Database& scratch, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // 操作
  QPushButton* Button1;  // 读取EXCLE文件到临时表
  QPushButton* Button3;  // 清空临时表
  DataGrid* DBGridEh1;   // the scratch rows
  QGroupBox* GroupBox2;  // 导入
  QPushButton* Button2;  // 开始从临时表生成正式收费记录; stays disabled after a success
  QGroupBox* GroupBox3;  // 不能生成的数据: refused rows with why
  DataGrid* DBGridEh2;

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void showRows();

  Database& main_;
  Database& scratch_;
};

}  // namespace hc
