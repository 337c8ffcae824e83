#pragma once

#include <QDialog>

#include "engine/ledger/ledger_query.h"
#include "engine/ledger/payment_undo.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace hc {

class Database;
class DataGrid;

// 收费流水账查询: the payment ledger. Lists the payment rows the checked
// filters choose with their sums, and a per-customer summary; prints them,
// exports them, prints a receipt again, and deletes or reverses a payment.
class TFshoufei_mingxi : public QDialog {
  Q_OBJECT

 public:
  explicit TFshoufei_mingxi(Database& db, QWidget* parent = nullptr);

  // Where the user's edited printout templates are.
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }

  // The filters: a check box, then the control holding the value.
  QCheckBox* CheckBox5;  QComboBox* ComboBox4;             // 收费年度
  QCheckBox* CheckBox1;  QDateEdit* dp1;  QDateEdit* dp2;  // 交费日期从 .. 到
  QCheckBox* CheckBox2;  QComboBox* ComboBox1;             // 客户地区
  QCheckBox* CheckBox3;  QLineEdit* Edit1;                 // 客户姓名
  QCheckBox* CheckBox4;  QComboBox* ComboBox2;             // 费用名称
  QCheckBox* CheckBox6;  QComboBox* ComboBox3;             // 操作员
  QCheckBox* CheckBox7;  QLineEdit* Edit2;                 // 发票号
  QCheckBox* CheckBox8;  QComboBox* ComboBox5;             // 小区
  QCheckBox* CheckBox9;  QComboBox* ComboBox6;             // 大楼
  QCheckBox* CheckBox10; QComboBox* ComboBox7;             // 收费员
  QCheckBox* CheckBox11; QLineEdit* Edit3;                 // 供热标准
  QCheckBox* CheckBox12; QLineEdit* Edit4;                 // 联系地址

  QPushButton* Button1;    // 查询
  QPushButton* Button2;    // 成批打印
  QPushButton* Button3;    // 导出到excel
  QPushButton* Button4;    // 补打收费票
  QPushButton* Buttondel;  // 删除
  QPushButton* Button6;    // 查询客户资料已经删除的
  QPushButton* Button7;    // 从EXCEL导入

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  DataGrid* DBGridEh1;  // 收费明细表
  DataGrid* DBGridEh2;  // 个人收费汇总表
  QMenu* PopupMenu1;
  QAction* N1;  // 红字反冲

 Q_SIGNALS:
  // 从EXCEL导入: the payment import window is opened by whoever shows this one.
  void importRequested();

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void ButtondelClick();
  void Button6Click();
  void N1Click();

 private:
  void buildFilters(QWidget* parent);
  void buildGrids();
  void fillChoices();
  void ComboBox5Change();
  LedgerFilter filterFromControls() const;
  // The 编号 of the selected payment row; 0 when there is none.
  qint64 selectedPayment() const;
  void undoSelected(UndoAction action);

  Database& db_;
  QString dataFolder_;
};

// Shows the ledger over `owner` (收费明细查询).
void showLedger(QWidget* owner, Database& db, const QString& dataFolder);

}  // namespace hc
