#pragma once

#include <QDialog>

#include "engine/prepay/prepayment.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace hc {

class Database;
class DataGrid;

// 预收供暖费: takes money in advance of a season's fee items and keeps it as
// the customer's prepaid balance; the receipt is always previewed.
class TFyushou_gongnuanfei : public QDialog {
  Q_OBJECT

 public:
  explicit TFyushou_gongnuanfei(Database& db, QWidget* parent = nullptr);

  // The data folder whose edited receipt templates win over the shipped ones;
  // the program's own data folder unless set.
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }

  // Fills the fields from the customer of this address and shows its fee
  // items; the charge date becomes today and the first tab is shown.
  void setAddress(const QString& address);

  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;
  QLabel* Label1;  // the hint
  QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit9, *Edit10, *Edit11, *Edit23, *Edit24, *Edit25,
      *Edit31, *Edit32, *Edit33, *Edit39;
  QLineEdit *Edit7, *Edit36, *Edit16;  // 交费金额, 收费员, 发票号
  QDateEdit* dp1;                      // 收费日期
  QPushButton* Button1;                // 选择客户
  QPushButton* Button2;                // 确定
  QPushButton* Button3;                // 取消
  DataGrid* DBGridEh1;                 // 欠费记录
  DataGrid* DBGridEh2;                 // 预收剩余查询

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void PageControl1Change();

 private:
  QWidget* buildPrepaymentPage();
  PrepaymentRequest request() const;
  void showItems();

  Database& db_;
  QString dataFolder_;
  Money area_, standard_, heatingFee_;
};

}  // namespace hc
