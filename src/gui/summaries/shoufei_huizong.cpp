/*
 * Summarises charges per district on two tabs. The first tab queries takings over an optional date
 * range and heating year, shows them in a grid with a bar chart beside it, and exports them or
 * prints them with the chart. The second tab queries the charged area per district for one heating
 * year. The list of years is read from the database once and fills both year boxes. The print
 * buttons pass the grid's current table to printSummary, together with a template from the data
 * folder.
 */
#include "gui/summaries/shoufei_huizong.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "engine/summaries/district_summary.h"
#include "gui/summaries/summary_controls.h"
#include "gui/summaries/summary_printout.h"
#include "gui/summaries/takings_chart.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Background of the rows that districtTakingsMismatch flags in the takings grid.
const QColor kSkyBlue(0x87, 0xce, 0xeb);

// Preselects the session's current heating year. A non-editable QComboBox ignores setCurrentText
// for text it lacks, so the first year then stays selected.
QComboBox* yearBox(QWidget* parent, const char* name, const QStringList& years) {
  auto* box = named(new QComboBox(parent), name);
  box->addItems(years);
  box->setCurrentText(session().dangqian_niandu);
  return box;
}

}  // namespace

TFshoufei_huizong::TFshoufei_huizong(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshoufei_huizong"_qs);
  setWindowTitle(u"小区收费汇总"_qs);
  fitToScreen(this, {1100, 600});
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  // The pages are created without a parent; addTab makes PageControl1 their parent.
  TabSheet1 = named(new QWidget, "TabSheet1");
  TabSheet2 = named(new QWidget, "TabSheet2");
  PageControl1->addTab(TabSheet1, u"收费金额汇总"_qs);
  PageControl1->addTab(TabSheet2, u"收费面积汇总"_qs);
  QStringList years;
  // If reading the years fails, showErrors reports it and both year boxes stay empty, so the area
  // query then asks for an empty year.
  showErrors(this, [&] { years = chargeYears(db_); });
  buildTakingsTab(years);
  buildAreaTab(years);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
}

void TFshoufei_huizong::buildTakingsTab(const QStringList& years) {
  QWidget* tab = TabSheet1;
  CheckBox1 = named(new QCheckBox(u"收费时间从"_qs, tab), "CheckBox1");
  CheckBox1->setChecked(true);
  dp1 = summaryDatePicker(tab, "dp1");
  Label1 = named(new QLabel(u"到"_qs, tab), "Label1");
  dp2 = summaryDatePicker(tab, "dp2");
  CheckBox2 = named(new QCheckBox(u"采暖年度"_qs, tab), "CheckBox2");
  ComboBox4 = yearBox(tab, "ComboBox4", years);
  Button1 = named(new QPushButton(u"查询"_qs, tab), "Button1");
  Button3 = named(new QPushButton(u"导出到EXCEL"_qs, tab), "Button3");
  Button5 = named(new QPushButton(u"打印"_qs, tab), "Button5");
  ProgressBar1 = named(new QProgressBar(tab), "ProgressBar1");
  // A range of 0..1 makes the bar a two-state marker: it is set to 0 before a query and to full
  // after it.
  ProgressBar1->setRange(0, 1);
  ProgressBar1->setValue(0);
  ProgressBar1->setMaximumWidth(160);
  DBGridEh1 = named(new DataGrid(tab), "DBGridEh1");
  showSummaryColumns(DBGridEh1, districtTakingsColumns());
  // The callback looks the row up in the grid's current table, so the colouring follows whatever
  // setData loaded last. Unflagged rows get an invalid QColor.
  DBGridEh1->setCellBackground([this](int row, const QString&) {
    return districtTakingsMismatch(DBGridEh1->table(), row) ? kSkyBlue : QColor();
  });
  Chart1 = named(new TakingsChart(tab), "Chart1");

  auto* tools = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, dp1, Label1, dp2, CheckBox2, ComboBox4, Button1, Button3,
                                                    Button5, ProgressBar1})
    tools->addWidget(w);
  tools->addStretch();
  auto* split = new QSplitter(Qt::Horizontal, tab);
  split->addWidget(DBGridEh1);
  split->addWidget(Chart1);
  split->setSizes({500, 600});
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(tools);
  layout->addWidget(split, 1);

  connect(Button1, &QPushButton::clicked, this, &TFshoufei_huizong::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TFshoufei_huizong::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &TFshoufei_huizong::Button5Click);
}

void TFshoufei_huizong::buildAreaTab(const QStringList& years) {
  QWidget* tab = TabSheet2;
  Label2 = named(new QLabel(u"采暖年度"_qs, tab), "Label2");
  ComboBox1 = yearBox(tab, "ComboBox1", years);
  Button2 = named(new QPushButton(u"查询"_qs, tab), "Button2");
  Button4 = named(new QPushButton(u"导出到EXCEL"_qs, tab), "Button4");
  Button6 = named(new QPushButton(u"打印"_qs, tab), "Button6");
  DBGridEh2 = named(new DataGrid(tab), "DBGridEh2");
  showSummaryColumns(DBGridEh2, districtAreaColumns());

  auto* tools = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{Label2, ComboBox1, Button2, Button4, Button6}) tools->addWidget(w);
  tools->addStretch();
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(tools);
  layout->addWidget(DBGridEh2, 1);

  connect(Button2, &QPushButton::clicked, this, &TFshoufei_huizong::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TFshoufei_huizong::Button4Click);
  connect(Button6, &QPushButton::clicked, this, &TFshoufei_huizong::Button6Click);
}

QString TFshoufei_huizong::dataFolder() const {
  // An empty dataFolder_ means the folder resolved from the program's command-line arguments; it
  // is resolved again at each print.
  return dataFolder_.isEmpty() ? DataFolder::resolve(QCoreApplication::arguments()).path() : dataFolder_;
}

// Builds the printout's condition from the controls as they are at print time. For example, with
// the dates ticked and 采暖年度 unticked it reads "收费时间：<from> 至 <to>", two spaces, then "全部采暖年度".
QString TFshoufei_huizong::takingsCondition() const {
  QStringList parts;
  if (CheckBox1->isChecked())
    parts << u"收费时间：%1 至 %2"_qs.arg(dp1->date().toString(Qt::ISODate), dp2->date().toString(Qt::ISODate));
  parts << (CheckBox2->isChecked() ? u"采暖年度：%1"_qs.arg(ComboBox4->currentText()) : u"全部采暖年度"_qs);
  return parts.join(u"  "_qs);
}

void TFshoufei_huizong::Button1Click() {
  bool ok = false;
  // checkedDays gives nullopt for an unticked date box and clears ok for a refused range, which it
  // has already warned about.
  const std::optional<DayRange> days = checkedDays(this, CheckBox1, dp1, dp2, &ok);
  if (!ok) return;
  // The session's current year fills the filter's third field. filter.year is set only when 采暖年度
  // is ticked and otherwise stays nullopt.
  DistrictTakingsFilter filter{days, std::nullopt, session().dangqian_niandu};
  if (CheckBox2->isChecked()) filter.year = ComboBox4->currentText();
  ProgressBar1->setValue(0);
  showErrors(this, [&] {
    DBGridEh1->setData(districtTakings(db_, filter));
    // The chart is built from the grid's table after setData, so bars and rows match one to one.
    // Each bar is labelled with 供热站 and 小区名称 joined by a space.
    Chart1->showTakings(takingsSeriesOf(DBGridEh1->table(), {u"供热站"_qs, u"小区名称"_qs}, u"交费金额"_qs, u"各小区交费金额"_qs));
  });
  ProgressBar1->setValue(1);
}

void TFshoufei_huizong::Button2Click() {
  // The area query takes both the chosen year and the session's current year.
  showErrors(this, [&] { DBGridEh2->setData(districtAreas(db_, ComboBox1->currentText(), session().dangqian_niandu)); });
}

void TFshoufei_huizong::Button3Click() {
  // Exports the rows the takings grid holds now, with the same columns it shows.
  exportSummary(this, u"小区收费汇总"_qs, DBGridEh1, districtTakingsColumns());
}

void TFshoufei_huizong::Button4Click() {
  exportSummary(this, u"收费面积汇总"_qs, DBGridEh2, districtAreaColumns());
}

void TFshoufei_huizong::Button5Click() {
  // Chart1->takings() is the series last shown, so the printout pairs the grid with the chart of
  // the same query. The condition text, however, is read from the controls now.
  printSummary(this, dataFolder(),
               {kDistrictTakingsTemplate, u"小区收费汇总"_qs, takingsCondition(), DBGridEh1->table(),
                districtTakingsColumns(), Chart1->takings()});
}

void TFshoufei_huizong::Button6Click() {
  // The area printout has no chart; its condition names the year in ComboBox1 at print time.
  printSummary(this, dataFolder(),
               {kDistrictAreaTemplate, u"收费面积汇总"_qs, u"采暖年度：%1"_qs.arg(ComboBox1->currentText()),
                DBGridEh2->table(), districtAreaColumns(), std::nullopt});
}

}  // namespace hc
