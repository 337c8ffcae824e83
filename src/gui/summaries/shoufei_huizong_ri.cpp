/*
 * Shows the takings per day with a bar chart of them and, below, the same range per operator and
 * payment method; it also runs the day's financial closing. 查询 fills both grids from one date
 * range and an optional district, and draws the chart from the daily grid. Export and print use
 * the daily grid and the chart last shown. 当日财务结账 asks for confirmation and closes today_ through
 * closeDay. On success it prints the closing sheet from a fresh per-operator query of that day,
 * and then closes the dialog.
 */
#include "gui/summaries/shoufei_huizong_ri.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "engine/summaries/daily_closing.h"
#include "engine/summaries/daily_summary.h"
#include "engine/summaries/takings_split.h"
#include "gui/report/receipt_printing.h"
#include "gui/summaries/summary_controls.h"
#include "gui/summaries/summary_printout.h"
#include "gui/summaries/takings_chart.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "platform/db/iso_date.h"

namespace hc {

TFshoufei_huizong_ri::TFshoufei_huizong_ri(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshoufei_huizong_ri"_qs);
  setWindowTitle(u"日收费汇总"_qs);
  fitToScreen(this, {1000, 560});

  CheckBox1 = named(new QCheckBox(u"收费时间从"_qs, this), "CheckBox1");
  CheckBox1->setChecked(true);
  dp1 = summaryDatePicker(this, "dp1");
  Label1 = named(new QLabel(u"到"_qs, this), "Label1");
  dp2 = summaryDatePicker(this, "dp2");
  CheckBox2 = named(new QCheckBox(u"小区名称"_qs, this), "CheckBox2");
  ComboBox4 = named(new QComboBox(this), "ComboBox4");
  // The district list comes from districtChoices with 总部 passed in. If the read fails the box
  // stays empty.
  showErrors(this, [&] { ComboBox4->addItems(districtChoices(db_, u"总部"_qs)); });
  Button1 = named(new QPushButton(u"查询"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"导出到EXCEL"_qs, this), "Button2");
  Button4 = named(new QPushButton(u"打印"_qs, this), "Button4");
  Button3 = named(new QPushButton(u"当日财务结账"_qs, this), "Button3");
  DBGridEh1 = named(new DataGrid(this), "DBGridEh1");
  showSummaryColumns(DBGridEh1, dailyTakingsColumns());
  Chart1 = named(new TakingsChart(this), "Chart1");
  Label2 = named(new QLabel(u"按操作员及收费方式汇总"_qs, this), "Label2");
  DBGridEh2 = named(new DataGrid(this), "DBGridEh2");
  showSummaryColumns(DBGridEh2, takingsSplitColumns());

  auto* tools = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{CheckBox1, dp1, Label1, dp2, CheckBox2, ComboBox4, Button1, Button2,
                                                    Button4})
    tools->addWidget(w);
  tools->addStretch();
  tools->addWidget(Button3);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(DBGridEh1);
  split->addWidget(Chart1);
  split->setSizes({360, 640});
  auto* lower = new QWidget(this);
  auto* lowerLayout = new QVBoxLayout(lower);
  lowerLayout->setContentsMargins(0, 0, 0, 0);
  lowerLayout->addWidget(Label2);
  lowerLayout->addWidget(DBGridEh2, 1);
  auto* upright = new QSplitter(Qt::Vertical, this);
  upright->addWidget(split);
  upright->addWidget(lower);
  upright->setSizes({380, 220});
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(upright, 1);

  connect(Button1, &QPushButton::clicked, this, &TFshoufei_huizong_ri::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshoufei_huizong_ri::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFshoufei_huizong_ri::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFshoufei_huizong_ri::Button4Click);
}

// Joins the ticked conditions with two spaces; with both boxes unticked the text is empty.
QString TFshoufei_huizong_ri::condition() const {
  QStringList parts;
  if (CheckBox1->isChecked())
    parts << u"收费时间：%1 至 %2"_qs.arg(dp1->date().toString(Qt::ISODate), dp2->date().toString(Qt::ISODate));
  if (CheckBox2->isChecked()) parts << u"小区名称：%1"_qs.arg(ComboBox4->currentText());
  return parts.join(u"  "_qs);
}

void TFshoufei_huizong_ri::Button1Click() {
  bool ok = false;
  const std::optional<DayRange> days = checkedDays(this, CheckBox1, dp1, dp2, &ok);
  if (!ok) return;
  std::optional<QString> district;
  // district stays nullopt unless 小区名称 is ticked, so both queries then cover every district.
  if (CheckBox2->isChecked()) district = ComboBox4->currentText();
  showErrors(this, [&] {
    DBGridEh1->setData(dailyTakings(db_, days, district));
    DBGridEh2->setData(takingsByOperator(db_, days, district));
    // The bars are built from the daily grid's table, not from a separate query, so the chart
    // matches the rows shown.
    TakingsSeries series = takingsSeriesOf(DBGridEh1->table(), {u"交费日期"_qs}, u"交费金额"_qs, u"每日交费金额"_qs);
    for (QString& day : series.labels) day = day.mid(5);  // mm-dd: the range shows the year
    Chart1->showTakings(series);
  });
}

void TFshoufei_huizong_ri::Button2Click() {
  exportSummary(this, u"日收费汇总"_qs, DBGridEh1, dailyTakingsColumns());
}

void TFshoufei_huizong_ri::Button3Click() {
  // Nothing happens unless the user confirms, since closing stops further charging for the day.
  if (!Prompt::current().confirm(this, u"结账后，今日将不能继续收费了，确实要进行结账操作吗？"_qs)) return;
  // closeDay reports its outcome as a kind with a message.
  const DayClosing closing = closeDay(db_, today_);
  switch (closing.kind) {
    case DayClosing::Kind::Closed:
      // The sheet is printed before close(), so its prompts and preview have this dialog as parent
      // while it is still shown.
      printClosingSheet();
      close();
      break;
    // A day that is already closed gives only the message; no sheet is printed again.
    case DayClosing::Kind::AlreadyClosed: Prompt::current().information(this, closing.message); break;
    case DayClosing::Kind::Failed: Prompt::current().error(this, closing.message); break;
  }
}

QString TFshoufei_huizong_ri::dataFolder() const {
  return dataFolder_.isEmpty() ? DataFolder::resolve(QCoreApplication::arguments()).path() : dataFolder_;
}

void TFshoufei_huizong_ri::printClosingSheet() {
  // A one-day range of today_; the date boxes and the district choice do not apply to the closing
  // sheet.
  const DayRange day{today_, today_};
  ResultTable split;
  // If this query fails nothing is printed, but the day has already been closed.
  if (!showErrors(this, [&] { split = takingsByOperator(db_, day, std::nullopt); })) return;
  qint64 count = 0;
  // QList::value gives an invalid QVariant for an index out of range, so a missing 笔数 column
  // leaves count at 0 instead of failing.
  for (const QVariantList& row : split.rows) count += row.value(split.columnIndex(u"笔数"_qs)).toLongLong();
  const QString closed = isoDate(today_);
  // The sheet adds 结账日期 and 合计笔数 as template variables and uses the session's print mode, so
  // unlike the other printouts here it may go straight to the printer.
  printSummary(this, dataFolder(),
               {kDayClosingTemplate, u"日结账单"_qs, u"结账日期：%1"_qs.arg(closed), split, takingsSplitColumns(),
                std::nullopt, {{u"结账日期"_qs, closed}, {u"合计笔数"_qs, QString::number(count)}}},
               printModeOf(session().dayin_moshi));
}

void TFshoufei_huizong_ri::Button4Click() {
  // Prints the daily grid with the chart last drawn; the condition is read from the controls now.
  printSummary(this, dataFolder(),
               {kDailyTakingsTemplate, u"日收费汇总"_qs, condition(), DBGridEh1->table(), dailyTakingsColumns(),
                Chart1->takings()});
}

}  // namespace hc
