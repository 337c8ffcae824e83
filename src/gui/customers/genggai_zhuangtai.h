#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace hc {

class Database;
class DataGrid;
class TFshoufei;

// 更改状态: the customer card of one household and charge year, with its open
// fee items (late fee estimated for display only) and its payments. It leads
// to charging, to the year's customer edit and to the prepaid heating fee.
class TFgenggai_zhuangtai : public QDialog {
  Q_OBJECT

 public:
  // `charging` is the session's charging window, reused for every customer.
  TFgenggai_zhuangtai(Database& db, TFshoufei& charging, QString dataFolder, QWidget* parent = nullptr);

  // Sets the address and the charge year and reads the card; the caller then exec()s.
  void openFor(const QString& address, const QString& year);

  QString address() const { return address_; }
  QString year() const { return year_; }

  QGroupBox* GroupBox1;
  QLineEdit *DBEdit1, *DBEdit4, *DBEdit2, *DBEdit5, *DBEdit11, *DBEdit12, *DBEdit13, *DBEdit3, *DBEdit6, *DBEdit7;
  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;
  QTreeWidget* ListView1;  // 欠费记录
  DataGrid* DBGridEh2;     // 交费记录
  QToolButton *SpeedButton1, *SpeedButton2, *SpeedButton3;  // 收费, 修改状态, 预收费用
  QToolButton* renewLookupCodeButton;                        // 更换查询码

 Q_SIGNALS:
  // A payment, a status change or a prepayment may have changed this household.
  void customerChanged(const QString& address);

 public Q_SLOTS:
  void SpeedButton1Click();
  void SpeedButton2Click();
  void SpeedButton3Click();
  // A new lookup code for a household whose code leaked, shown once.
  void renewLookupCodeButtonClick();

 private:
  void showCustomer();
  void showLists();

  Database& db_;
  TFshoufei& charging_;
  QString dataFolder_;
  QString address_, year_;
};

}  // namespace hc
