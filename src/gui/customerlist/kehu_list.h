#pragma once

#include <QDialog>
#include <QVariantMap>

#include <functional>

#include "engine/customerlist/batch_tools.h"
#include "engine/customerlist/customer_import.h"
#include "engine/customerlist/customer_list_export.h"
#include "engine/customerlist/customer_search.h"

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace hc {

class Database;
class DataGrid;

// 客户资料: the customers of the current year and of the archive, found by the
// filter panels, with the per-region summary of a year. Also the customer
// picker: an opener sets a selection mode, and a double-click hands the row back.
class Tkehu_list : public QDialog {
  Q_OBJECT

 public:
  explicit Tkehu_list(Database& db, QWidget* parent = nullptr);

  // "交费", "预收", "地址变更", or empty for browsing (a double-click edits then).
  void setSelectionMode(const QString& mode) { selectionMode_ = mode; }
  QString selectionMode() const { return selectionMode_; }
  // The row a double-click chose in a selection mode (empty before).
  QString chosenAddress() const { return chosenRow_.value(u"联系地址"_qs).toString(); }
  QVariantMap chosenRow() const { return chosenRow_; }
  // The data folder whose edited printout templates win over the shipped ones;
  // the program's own data folder unless set.
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }

  // What the show does before the window appears (FormShow): caption, rights,
  // the year, region and type boxes, the duplicate-address notice.
  void prepareToShow();

  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2, *TabSheet3;

  // TabSheet1
  QGroupBox* GroupBox1;
  QComboBox *ComboBox1, *ComboBox2, *ComboBox5, *ComboBox3, *ComboBox4, *ComboBox9, *ComboBox7, *ComboBox6;
  QLineEdit *Edit3, *Edit1;
  QCheckBox *CheckBox3, *CheckBox4, *CheckBox9;
  QPushButton *Button5, *Button15, *Button26, *Button24, *Button25;
  QLabel* Label5;
  DataGrid* DBGrid1;
  QWidget* Panel1;
  QPushButton *Button1, *Button4, *Button2, *Button3, *Button6, *Button9, *Button7;
  // The option boxes of the import (Button6).
  QCheckBox *CheckBox2, *CheckBox7, *CheckBox8, *CheckBox11, *CheckBox10;
  QMenu* PopupMenu1;
  QAction *N3, *N1, *N2, *EXCEL1;
  QGroupBox* GroupBox4;
  QPlainTextEdit* Memo2;
  QGroupBox* GroupBox3;
  QPlainTextEdit* Memo1;
  QPushButton* Button8;

  // TabSheet2
  QGroupBox* GroupBox2;
  QCheckBox* CheckBox1;
  QComboBox *ComboBox8, *ComboBox11, *ComboBox12, *ComboBox15, *ComboBox13, *ComboBox14, *ComboBox10, *ComboBox17,
      *ComboBox16;
  QLineEdit* Edit13;
  QCheckBox *CheckBox5, *CheckBox6;
  QPushButton *Button10, *Button18, *Button23;
  QLabel* Label18;
  DataGrid* DBGridEh1;
  QWidget* Panel4;
  QPushButton *Button11, *Button14, *Button12, *Button13, *Button19, *Button20, *Button21;

  // TabSheet3
  QGroupBox* GroupBox5;
  QComboBox* ComboBox18;
  QPushButton *Button27, *Button22;
  DataGrid* DBGridEh2;

 Q_SIGNALS:
  // A double-click in a selection mode chose this customer; the list closes.
  void customerChosen(const QString& address, const QVariantMap& row);
  // The popup entry "地址变更" moved a customer.
  void addressChanged(const QString& from, const QString& to);

 public Q_SLOTS:
  void ComboBox1Select();
  void ComboBox2Select();
  void ComboBox11Select();
  void ComboBox12Select();
  void Button5Click();   // 查询
  void Button10Click();  // 历史查询
  void Button27Click();  // 区域汇总
  void Button1Click();   // 新建
  void Button2Click();   // 修改
  void Button4Click();   // 删除
  void Button14Click();  // 删除历史
  void Button11Click();  // 新建历史
  void Button12Click();  // 修改历史
  void Button9Click();   // 导出当前年度
  void Button21Click();  // 导出历史
  void Button22Click();  // 导出汇总
  void Button26Click();  // 打印
  void Button24Click();  // 符合条件成批删除 (current year)
  void Button23Click();  // 符合条件成批删除 (history)
  void Button25Click();  // 停供客户成批转为使用
  void Button7Click();   // 清空
  void Button6Click();   // excel文件成批导入 (current year)
  void Button20Click();  // excel文件成批导入 (history)
  void Button19Click();  // excel文件成批导入必看
  void DBGrid1DblClick();
  void DBGridEh1DblClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;

 private:
  QWidget* buildCurrentPage();
  QWidget* buildHistoryPage();
  QWidget* buildSummaryPage();
  void wireHandlers();
  void applyRights();
  void fillChoices();
  void showDuplicateAddresses();
  CustomerListFilter currentFilter() const;
  HistoryListFilter historyFilter() const;
  void showCurrent(const CustomerListFilter& filter);
  void showHistory(const HistoryListFilter& filter);
  // The clerk's row of a grid as a map; empty when there is none.
  QVariantMap currentRowOf(const DataGrid* grid) const;
  void exportGrid(const DataGrid* grid, CustomerListExport kind);
  // The rows the clerk selected in a grid (several may be), as maps.
  QList<QVariantMap> selectedRowsOf(const DataGrid* grid) const;
  AddressOptions importOptions() const;
  // Runs an import under a progress dialog that shows each stage with its row count.
  CustomerImportOutcome runImport(const std::function<CustomerImportOutcome(const CustomerImportProgress&)>& work);
  // Shows a batch tool's refusal; true when it was done.
  bool batchDone(const BatchResult& result);
  void areaChange(const DataGrid* grid);
  // N1: the address change of the current row, then the search again.
  void addressChange();
  // EXCEL1: the discount and reduction import (优惠信息导入).
  void EXCEL1Click();

  Database& db_;
  QString selectionMode_;
  QString dataFolder_;
  QVariantMap chosenRow_;
  CustomerListFilter lastCurrentFilter_;
  HistoryListFilter lastHistoryFilter_;
};

}  // namespace hc
