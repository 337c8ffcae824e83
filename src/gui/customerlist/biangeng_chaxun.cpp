/*
 * Area-change query window, opened maximised, with a row of optional filters (year, day range,
 * exact customer name), a grid and an export to an Excel workbook. Button1Click builds an
 * AreaChangeFilter from the ticked filters and fills the grid from areaChanges. Button2Click
 * writes whatever the grid holds at that moment, in kColumns order. The grid totals 变更面积 and shows
 * a row count under 姓名.
 */
#include "gui/customerlist/biangeng_chaxun.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/customerlist/account_queries.h"
#include "gui/customerlist/query_days.h"
#include "gui/widgets/checked_filter.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"

namespace hc {
namespace {

// One column order serves both the grid and the workbook, so the export matches the screen.
const QStringList kColumns{u"变更年度"_qs,   u"变更日期"_qs,   u"姓名"_qs,     u"联系地址"_qs,
                           u"变更前面积"_qs, u"变更后面积"_qs, u"变更面积"_qs, u"备注"_qs};

}  // namespace

TFbiangeng_chaxun::TFbiangeng_chaxun(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFbiangeng_chaxun"_qs);
  setWindowTitle(u"面积变更查询"_qs);
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  setWindowState(windowState() | Qt::WindowMaximized);

  GroupBox1 = named(new QGroupBox(u"操作"_qs, this), "GroupBox1");
  CheckBox1 = named(new QCheckBox(u"变更年度"_qs, GroupBox1), "CheckBox1");
  ComboBox1 = named(new QComboBox(GroupBox1), "ComboBox1");
  // Editable so a year can be typed; nothing here fills the list.
  ComboBox1->setEditable(true);
  CheckBox2 = named(new QCheckBox(u"操作日期"_qs, GroupBox1), "CheckBox2");
  dp1 = queryDayPicker(GroupBox1, "dp1");
  dp2 = queryDayPicker(GroupBox1, "dp2");
  CheckBox3 = named(new QCheckBox(u"指定客户"_qs, GroupBox1), "CheckBox3");
  Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
  Button1 = named(new QPushButton(u"查询"_qs, GroupBox1), "Button1");
  Button2 = named(new QPushButton(u"导出到EXCEL"_qs, GroupBox1), "Button2");
  auto* row = new QHBoxLayout(GroupBox1);
  // The widgets sit in one row in reading order, with the 到 label between the two dates.
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, ComboBox1, CheckBox2, dp1}) row->addWidget(w);
  row->addWidget(new QLabel(u"到"_qs, GroupBox1));
  for (QWidget* w : std::initializer_list<QWidget*>{dp2, CheckBox3, Edit1, Button1, Button2}) row->addWidget(w);
  row->addStretch();

  DBGridEh1 = named(new DataGrid(this), "DBGridEh1");
  DBGridEh1->setVisibleColumns(kColumns);
  DBGridEh1->setFooterSumColumns({u"变更面积"_qs});
  DBGridEh1->setFooterCountColumn(u"姓名"_qs, u"共#条记录"_qs);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(GroupBox1);
  layout->addWidget(DBGridEh1, 1);

  connect(Button1, &QPushButton::clicked, this, &TFbiangeng_chaxun::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFbiangeng_chaxun::Button2Click);
}

void TFbiangeng_chaxun::Button1Click() {
  AreaChangeFilter filter;
  // A false result from checkedDays ends the click before the other filters are read or the
  // database is asked.
  if (!checkedDays(this, CheckBox2, dp1, dp2, &filter.changed)) return;
  // The year text is trimmed but the name is passed as typed, so spaces around a name take part in
  // the exact match.
  filter.year = checkedText(CheckBox1, ComboBox1->currentText().trimmed());
  filter.name = checkedText(CheckBox3, Edit1->text());
  // If areaChanges throws, showErrors shows the error and the grid keeps its previous rows.
  showErrors(this, [&] { DBGridEh1->setData(areaChanges(db_, filter)); });
}

void TFbiangeng_chaxun::Button2Click() {
  // Copies the grid's current table, so the export holds the last result shown, not a fresh query.
  const ResultTable rows = DBGridEh1->table();
  exportWorkbook(this, u"面积变更查询.xlsx"_qs,
                 [&rows](const QString& path) { writeQueryWorkbook(path, rows, kColumns, u"面积变更记录"_qs); });
}

}  // namespace hc
