#pragma once

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace hc {

class Database;
class DataGrid;
class TakingsChart;

// 日收费汇总: the takings per day with their chart, the same days per operator
// and payment method, and the daily closing (当日财务结账) with its sheet.
class TFshoufei_huizong_ri : public QDialog {
  Q_OBJECT

 public:
  explicit TFshoufei_huizong_ri(Database& db, QWidget* parent = nullptr);

  void setDataFolder(const QString& folder) { dataFolder_ = folder; }
  // The day "当日财务结账" closes; today unless set.
  void setToday(const QDate& day) { today_ = day; }

  QCheckBox* CheckBox1;
  QDateEdit* dp1;
  QLabel* Label1;
  QDateEdit* dp2;
  QCheckBox* CheckBox2;
  QComboBox* ComboBox4;
  QPushButton *Button1, *Button2, *Button3, *Button4;
  DataGrid* DBGridEh1;
  TakingsChart* Chart1;
  QLabel* Label2;
  DataGrid* DBGridEh2;  // the days per operator and payment method

 public Q_SLOTS:
  void Button1Click();  // 查询
  void Button2Click();  // 导出到EXCEL
  void Button3Click();  // 当日财务结账
  void Button4Click();  // 打印 with the chart

 private:
  QString condition() const;
  QString dataFolder() const;
  // The closing sheet of the day just closed, previewed or printed by the print mode.
  void printClosingSheet();

  Database& db_;
  QString dataFolder_;
  QDate today_ = QDate::currentDate();
};

}  // namespace hc
