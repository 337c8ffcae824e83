#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace hc {

class Database;
class DataGrid;

// 收费记录EXCEL成批导入: payments from a workbook, staged under the operator's
// name, checked, then turned into payment rows of the current year.
class TFshoufei_daoru : public QDialog {
  Q_OBJECT

 public:
  explicit TFshoufei_daoru(Database& db, QWidget* parent = nullptr);

  QGroupBox* GroupBox1;  // 操作
  QPushButton* Button1;  // 读取EXCLE文件到临时表
  QPushButton* Button2;  // 开始从临时表生成正式收费记录
  QPushButton* Button3;  // 清空临时表
  DataGrid* DBGridEh1;   // the operator's staged rows
  QGroupBox* GroupBox2;  // 联系地址错误数据
  DataGrid* DBGridEh2;
  QGroupBox* GroupBox3;  // 费用名称错误数据
  DataGrid* DBGridEh3;
  QGroupBox* GroupBox4;  // 其他错误数据: amount, date, item, closed day, more than owed
  DataGrid* DBGridEh4;

 Q_SIGNALS:
  // Payments were written: the ledger that opened this window reloads.
  void paymentsImported();

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();

 private:
  void showStaged();

  Database& db_;
};

}  // namespace hc
