#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace hc {

class Database;
class DataGrid;
class TakingsChart;

// 小区收费汇总: per district what was collected, what is still owed and what
// was receivable, with a chart of the takings by district; and per district
// the share of heated area whose customers have paid.
class TFshoufei_huizong : public QDialog {
  Q_OBJECT

 public:
  explicit TFshoufei_huizong(Database& db, QWidget* parent = nullptr);

  // The data folder whose edited printout templates win; the program's own unless set.
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }

  QTabWidget* PageControl1;
  QWidget *TabSheet1, *TabSheet2;

  // TabSheet1 "收费金额汇总"
  QCheckBox* CheckBox1;
  QDateEdit* dp1;
  QLabel* Label1;
  QDateEdit* dp2;
  QCheckBox* CheckBox2;
  QComboBox* ComboBox4;
  QPushButton *Button1, *Button3, *Button5;
  QProgressBar* ProgressBar1;
  DataGrid* DBGridEh1;
  TakingsChart* Chart1;

  // TabSheet2 "收费面积汇总"
  QLabel* Label2;
  QComboBox* ComboBox1;
  QPushButton *Button2, *Button4, *Button6;
  DataGrid* DBGridEh2;

 public Q_SLOTS:
  void Button1Click();  // 查询 the takings
  void Button2Click();  // 查询 the areas
  void Button3Click();  // export the takings
  void Button4Click();  // export the areas
  void Button5Click();  // print the takings with the chart
  void Button6Click();  // print the areas

 private:
  void buildTakingsTab(const QStringList& years);
  void buildAreaTab(const QStringList& years);
  QString dataFolder() const;
  QString takingsCondition() const;

  Database& db_;
  QString dataFolder_;
};

}  // namespace hc
