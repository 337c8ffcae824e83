#pragma once

#include <QDialog>

#include "engine/arrears/arrears_query.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace hc {

class Database;
class DataGrid;

// 历史欠费查询: the fee items of any year by combinable conditions, with the
// delete of single items, export, print, and the arrears per year.
class TFlishi_qianfei : public QDialog {
  Q_OBJECT

 public:
  explicit TFlishi_qianfei(Database& db, QWidget* parent = nullptr);

  // Where the user's edited printout templates are.
  void setDataFolder(const QString& folder) { dataFolder_ = folder; }

  QCheckBox* CheckBox1;  QComboBox* ComboBox1;  // 欠费年度
  QCheckBox* CheckBox2;  QComboBox* ComboBox2;  // 费用名称
  QCheckBox* CheckBox3;  QLineEdit* Edit1;      // 客户姓名
  QCheckBox* CheckBox4;  QComboBox* ComboBox3;  // 换热站
  QCheckBox* CheckBox5;  QComboBox* ComboBox4;  // 小区名称
  QCheckBox* CheckBox6;  QComboBox* ComboBox5;  // 楼号
  QCheckBox* CheckBox7;  QComboBox* ComboBox6;  // 客户类型
  QCheckBox* CheckBox8;  QLineEdit* Edit2;      // 联系地址

  QPushButton* Button1;  // 查询
  QPushButton* Button2;  // 删除
  QPushButton* Button3;  // 导出到EXCEL
  QPushButton* Button5;  // 打印

  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  DataGrid* DBGridEh1;  // 历史欠费明细账
  DataGrid* DBGridEh2;  // 历年欠费汇总帐

 public Q_SLOTS:
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button5Click();

 private:
  QWidget* buildConditions();
  void buildGrids();
  void fillChoices();
  void showYearTotals();
  ArrearsFilter filterFromControls() const;

  Database& db_;
  QString dataFolder_;
};

// Shows the historic arrears over `owner`, maximised.
void showHistoricArrears(QWidget* owner, Database& db, const QString& dataFolder);

}  // namespace hc
