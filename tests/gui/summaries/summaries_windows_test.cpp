/*
 * Drives the two takings-summary windows, one by district and one by day, against a fixture
 * database. It checks their grids, footers, charts, workbook exports, printouts and the
 * day-closing step. SetUp fills the company data, adds the charge years 2025 and 2026, and works
 * as an administrator in 2026. Each test opens one window through open(), finds its widgets by
 * object name with child(), and clicks buttons. prompt_ answers and records prompts, a
 * RecordingReportOutput in the test catches printouts, and exports land in dir_. Setting
 * HEATCHARGE_REPORT_KEEP also saves screenshots and PDFs for inspection.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include "engine/core/session.h"
#include "engine/summaries/summaries_fixture.h"
#include "gui/summaries/shoufei_huizong.h"
#include "gui/summaries/shoufei_huizong_ri.h"
#include "gui/summaries/summary_printout.h"
#include "gui/summaries/takings_chart.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/report/report_renderer.h"
#include "platform/workbook/workbook_reader.h"
#include "support/fixtures.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

class SummariesWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // A skipped engine or a failed base setup leaves no schema to fill, so the rest is not
    // attempted.
    if (IsSkipped() || HasFailure()) return;
    fillSummariesCompany(db());
    // These two rows are what the year box ComboBox4 lists, hence its count of 2 in the district
    // test.
    db().exec(u"insert into 收费年度 (收费年度) values ('2025'),('2026')"_qs);
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    setDatabaseYear(session().dangqian_niandu);
    // The stub accepts any path and reports success, so exports never reach the real opener. The
    // old opener is kept so TearDown can restore it.
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
  }
  void TearDown() override {
    // The window was built on db(), so it is destroyed before the base teardown takes the database
    // down.
    window_.reset();
    setWorkbookOpener(previousOpener_);
    SchemaTest::TearDown();
  }
  // Creates window W on the test database and shows it off-screen, so layout and show events run
  // without drawing. Resetting window_ destroys any window opened earlier, so child() then looks
  // only in the new one. The range test relies on this to move from the district window to the
  // daily one.
  template <typename W>
  W& open() {
    auto* w = new W(db());
    w->setAttribute(Qt::WA_DontShowOnScreen);
    window_.reset(w);
    w->show();
    return *w;
  }
  template <typename T>
  T* child(const char* name) {
    T* c = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  void click(const char* button) { child<QPushButton>(button)->click(); }
  // Ticks CheckBox1 and fills the from (dp1) and to (dp2) dates used by the range tests.
  void setDays(QDate from, QDate to) {
    child<QCheckBox>("CheckBox1")->setChecked(true);
    child<QDateEdit>("dp1")->setDate(from);
    child<QDateEdit>("dp2")->setDate(to);
  }
  // The sheet an export wrote, row by row, headings first.
  QList<QStringList> exported(const QString& path) {
    const SheetText sheet = WorkbookReader::readSheet(path);
    QList<QStringList> rows;
    for (int r = 0; r < sheet.rowCount(); ++r) rows.append(sheet.row(r));
    return rows;
  }
  void keepScreenshot(const char* name) {
    // HEATCHARGE_REPORT_KEEP names a folder to look at the window in; never the repository.
    const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP");
    if (keep.isEmpty()) return;
    QCoreApplication::processEvents();  // the chart lays out its axes on the next turn
    window_->grab().save(keep + u'/' + QString::fromUtf8(name));
  }

  // Holds queued answers (file names, confirmations) and records each message shown, by kind.
  ScriptedPrompt prompt_;
  // Receives the exports and serves as the windows' data folder; it is removed with the fixture.
  QTemporaryDir dir_;
  std::unique_ptr<QWidget> window_;
  WorkbookOpener previousOpener_;
};

TEST_P(SummariesWindowsTest, DistrictTakingsShowFootersChartColourTheRowThatDoesNotAddUpAndPrint) {
  auto& w = open<TFshoufei_huizong>();
  EXPECT_EQ(w.windowTitle(), u"小区收费汇总"_qs);
  EXPECT_EQ(child<QComboBox>("ComboBox4")->currentText(), u"2026"_qs);
  EXPECT_EQ(child<QComboBox>("ComboBox4")->count(), 2);
  // A2 is charged 600 but owes 500 and paid nothing: 站A/幸福小区 does not add up.
  db().exec(u"update 客户资料 set 热费金额=:x where 联系地址='A2'"_qs, {{u"x"_qs, Money::fromInteger(600).toVariant()}});
  child<QCheckBox>("CheckBox1")->setChecked(false);
  child<QCheckBox>("CheckBox2")->setChecked(true);
  click("Button1");

  // There are three rows, one per station and district pair. Paid 3200 plus owed 500 makes 3700,
  // which is 100 short of the 3800 charged after A2 went from 500 to 600; that gap is the row that
  // gets coloured.
  DataGrid* grid = child<DataGrid>("DBGridEh1");
  ASSERT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->footerText(u"交费金额"_qs), u"3200"_qs);
  EXPECT_EQ(grid->footerText(u"欠费金额"_qs), u"500"_qs);
  EXPECT_EQ(grid->footerText(u"应收金额"_qs), u"3800"_qs);
  // Reads the background of column 1 of a row, where the colour of a row that does not add up is
  // looked for.
  auto background = [&](int row) {
    return grid->view()->model()->index(row, 1).data(Qt::BackgroundRole).value<QColor>();
  };
  EXPECT_EQ(grid->value(0, u"供热站"_qs).toString(), u"站A"_qs);
  // Row 0 (站A/幸福小区) carries the highlight; row 2 adds up and does not.
  EXPECT_EQ(background(0), QColor(0x87, 0xce, 0xeb));
  EXPECT_NE(background(2), QColor(0x87, 0xce, 0xeb));

  auto* chart = child<TakingsChart>("Chart1");
  // There is one bar per grid row, labelled with the station and district joined by a space.
  EXPECT_EQ(chart->barCount(), 3);
  EXPECT_EQ(chart->takings().labels.first(), u"站A 幸福小区"_qs);
  keepScreenshot("小区收费汇总.png");

  // Catches every report the window sends while it exists, so size() counts the documents produced
  // by the click.
  RecordingReportOutput output;
  w.setDataFolder(dir_.path());
  click("Button5");
  ASSERT_EQ(output.sent().size(), 1);
  // The printout embeds the chart as a picture under kTakingsChartPicture.
  EXPECT_FALSE(output.sent().first().doc.pictures.value(kTakingsChartPicture).isNull());
  if (const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP"); !keep.isEmpty())
    writeReportPdf(output.sent().first().doc, keep + u"/小区收费汇总.pdf"_qs);
  const QStringList texts = RecordingReportOutput::texts(output.sent().first().doc);
  // The printed total carries two decimals, 3800.00, where the grid footer shows 3800.
  EXPECT_TRUE(texts.contains(u"3800.00"_qs)) << texts.join(u',').toStdString();
  EXPECT_TRUE(prompt_.texts(Kind::Warning).isEmpty());
}

TEST_P(SummariesWindowsTest, AreaTabShowsPaidSharesExportsAndPrintsThem) {
  auto& w = open<TFshoufei_huizong>();
  // The second tab holds the area summary, which Button2 runs into DBGridEh2.
  child<QTabWidget>("PageControl1")->setCurrentIndex(1);
  click("Button2");
  DataGrid* grid = child<DataGrid>("DBGridEh2");
  ASSERT_EQ(grid->rowCount(), 3);
  // 75 is the share of area paid for in the first row, shown as a plain percentage.
  EXPECT_EQ(grid->displayText(0, u"已收面积百分比"_qs), u"75"_qs);
  EXPECT_EQ(grid->footerText(u"总面积"_qs), u"1900"_qs);

  const QString path = dir_.filePath(u"面积.xlsx"_qs);
  prompt_.answerFile(path);
  // The export asks for a file name and then a yes/no question; the queued answers supply the path
  // and a no.
  prompt_.answerConfirm(false);
  click("Button4");
  const QList<QStringList> rows = exported(path);
  // The heading row plus the three grid rows.
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], (QStringList{u"供热站"_qs, u"小区名称"_qs, u"已收面积"_qs, u"总面积"_qs, u"已收面积百分比%"_qs}));
  // 100 of 300 paid is 33.3333 percent, exported to four decimals, and the percentage heading
  // gains a % sign.
  EXPECT_EQ(rows[3], (QStringList{u"站B"_qs, u"幸福小区"_qs, u"100"_qs, u"300"_qs, u"33.3333"_qs}));
  keepScreenshot("收费面积汇总.png");

  RecordingReportOutput output;
  w.setDataFolder(dir_.path());
  click("Button6");
  ASSERT_EQ(output.sent().size(), 1);
  const QStringList texts = RecordingReportOutput::texts(output.sent().first().doc);
  EXPECT_TRUE(texts.contains(u"33.3333"_qs)) << texts.join(u',').toStdString();
  EXPECT_TRUE(texts.contains(u"1900.00"_qs)) << texts.join(u',').toStdString();
  EXPECT_TRUE(prompt_.texts(Kind::Warning).isEmpty());
}

TEST_P(SummariesWindowsTest, ARangeEndingBeforeItStartsIsRefusedInBothWindows) {
  // Day 3 to day 2 runs backwards; the window must refuse it and leave the grid empty.
  open<TFshoufei_huizong>();
  setDays(QDate(2026, 11, 3), QDate(2026, 11, 2));
  click("Button1");
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"结束日期不能早于开始日期"_qs});
  EXPECT_EQ(child<DataGrid>("DBGridEh1")->rowCount(), 0);

  // Cleared so the second window's warning is compared on its own.
  prompt_.clear();
  // Replaces the district window; child() now searches the daily one.
  open<TFshoufei_huizong_ri>();
  setDays(QDate(2026, 11, 3), QDate(2026, 11, 2));
  click("Button1");
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"结束日期不能早于开始日期"_qs});
}

TEST_P(SummariesWindowsTest, DailyTakingsShowTheChartExportAndPrintWithIt) {
  auto& w = open<TFshoufei_huizong_ri>();
  EXPECT_EQ(w.windowTitle(), u"日收费汇总"_qs);
  w.setDataFolder(dir_.path());
  setDays(QDate(2026, 11, 1), QDate(2026, 11, 30));
  click("Button1");
  DataGrid* grid = child<DataGrid>("DBGridEh1");
  // Only the two November days with payments appear. 1000 on the 2nd plus 2200 on the 3rd gives
  // the 3200 footer, the same total the district window reported.
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->footerText(u"交费金额"_qs), u"3200"_qs);
  EXPECT_EQ(child<TakingsChart>("Chart1")->barCount(), 2);
  keepScreenshot("日收费汇总.png");

  const QString path = dir_.filePath(u"日.xlsx"_qs);
  prompt_.answerFile(path);
  prompt_.answerConfirm(false);
  click("Button2");
  // The export holds exactly the heading and the two day rows, with dates as yyyy-MM-dd and
  // amounts without trailing zeros.
  EXPECT_EQ(exported(path), (QList<QStringList>{{u"交费日期"_qs, u"交费金额"_qs},
                                                {u"2026-11-02"_qs, u"1000"_qs},
                                                {u"2026-11-03"_qs, u"2200"_qs}}));

  RecordingReportOutput output;
  click("Button4");
  ASSERT_EQ(output.sent().size(), 1);
  const ReportDocument& doc = output.sent().first().doc;
  // Like the district printout, the daily one carries the chart picture.
  EXPECT_FALSE(doc.pictures.value(kTakingsChartPicture).isNull());
  if (const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP"); !keep.isEmpty())
    writeReportPdf(doc, keep + u"/日收费汇总.pdf"_qs);
  const QStringList texts = RecordingReportOutput::texts(doc);
  EXPECT_TRUE(texts.contains(u"2026-11-03"_qs)) << texts.join(u',').toStdString();
  EXPECT_TRUE(texts.contains(u"3200.00"_qs)) << texts.join(u',').toStdString();
  EXPECT_TRUE(prompt_.texts(Kind::Warning).isEmpty());
}

TEST_P(SummariesWindowsTest, DistrictFilterNarrowsTheDailyTakings) {
  open<TFshoufei_huizong_ri>();
  child<QCheckBox>("CheckBox1")->setChecked(false);
  child<QCheckBox>("CheckBox2")->setChecked(true);
  auto* districts = child<QComboBox>("ComboBox4");
  EXPECT_EQ(districts->count(), 2);  // 幸福小区 once, though under two stations
  // No rows come back for this district, so both the grid and the chart are left empty.
  districts->setCurrentText(u"空小区"_qs);
  click("Button1");
  EXPECT_EQ(child<DataGrid>("DBGridEh1")->rowCount(), 0);
  EXPECT_EQ(child<TakingsChart>("Chart1")->barCount(), 0);
}

TEST_P(SummariesWindowsTest, DailyTakingsAreSplitByOperatorAndMethod) {
  // Adds the payments split by operator and method that these last two tests read on 2026-11-04.
  addPaymentsByMethod(db());
  open<TFshoufei_huizong_ri>();
  setDays(QDate(2026, 11, 4), QDate(2026, 11, 4));
  click("Button1");
  DataGrid* split = child<DataGrid>("DBGridEh2");
  // DBGridEh2 breaks the day into four operator rows, each with a column per payment method and
  // 未分方式 for the amount with no method.
  ASSERT_EQ(split->rowCount(), 4);
  EXPECT_EQ(split->value(2, u"操作员"_qs).toString(), u"甲"_qs);
  EXPECT_EQ(split->displayText(2, u"现金"_qs), u"200"_qs);
  // The split adds up to the day's takings above it.
  EXPECT_EQ(child<DataGrid>("DBGridEh1")->footerText(u"交费金额"_qs), u"1776.15"_qs);
  EXPECT_EQ(split->footerText(u"交费金额"_qs), u"1776.15"_qs);
  // Of the 1776.15 total, 1089.3 has no method recorded.
  EXPECT_EQ(split->footerText(u"未分方式"_qs), u"1089.3"_qs);
  keepScreenshot("日收费汇总_操作员.png");
}

TEST_P(SummariesWindowsTest, ClosingTheDayAsksFirstThenClosesItOnceAndShowsTheClosingSheet) {
  addPaymentsByMethod(db());
  const QDate day(2026, 11, 4);
  RecordingReportOutput output;
  auto& w = open<TFshoufei_huizong_ri>();
  w.setDataFolder(dir_.path());
  // Pins the window's today, so the closing is for this fixed day whatever the clock says.
  w.setToday(day);
  // The first attempt is declined, so nothing may be written, sent or closed.
  prompt_.answerConfirm(false);
  click("Button3");
  EXPECT_EQ(prompt_.texts(Kind::Confirm), QStringList{u"结账后，今日将不能继续收费了，确实要进行结账操作吗？"_qs});
  EXPECT_EQ(db().scalar(u"select count(*) from 每日结账记录"_qs).toLongLong(), 0);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(output.sent().isEmpty());

  // Accepting writes one closing record for the day, hides the window and sends the closing sheet
  // once.
  prompt_.answerConfirm(true);
  click("Button3");
  EXPECT_EQ(db().scalar(u"select 结账日期 from 每日结账记录"_qs).toString(), u"2026-11-04"_qs);
  EXPECT_FALSE(w.isVisible());
  ASSERT_EQ(output.sent().size(), 1);
  // The sheet is sent but not printed.
  EXPECT_FALSE(output.sent().first().printed);
  const ReportDocument& sheet = output.sent().first().doc;
  if (const QString keep = qEnvironmentVariable("HEATCHARGE_REPORT_KEEP"); !keep.isEmpty())
    writeReportPdf(sheet, keep + u"/日结账单.pdf"_qs);
  const QStringList texts = RecordingReportOutput::texts(sheet);
  // The day's total, its cash, card and unsplit parts, and the rows counted.
  for (const QString& expected : {u"结账日期：2026-11-04"_qs, u"1776.15"_qs, u"200.00"_qs, u"250.00"_qs, u"1089.30"_qs,
                                  u"甲"_qs, u"（未记录）"_qs, u"7"_qs})
    EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << ": " << texts.join(u',').toStdString();
  EXPECT_FALSE(texts.contains(u"999.00"_qs));  // the next day is not on it
  EXPECT_TRUE(prompt_.texts(Kind::Warning).isEmpty()) << prompt_.texts(Kind::Warning).join(u',').toStdString();

  // A fresh window for the same day must find the existing record and stop with an information
  // message instead of closing again.
  auto& again = open<TFshoufei_huizong_ri>();
  again.setToday(day);
  prompt_.answerConfirm(true);
  click("Button3");
  EXPECT_EQ(prompt_.texts(Kind::Information), QStringList{u"2026-11-04已经结过账了，不需要重复结账"_qs});
  EXPECT_EQ(db().scalar(u"select count(*) from 每日结账记录"_qs).toLongLong(), 1);
  // output has lived through the whole test, so a count still at one shows that the repeat sent
  // nothing.
  EXPECT_EQ(output.sent().size(), 1);
}

// Instantiates the TEST_P cases, which gtest would otherwise not run.
HC_ON_BOTH_ENGINES(SummariesWindowsTest);

}  // namespace
}  // namespace hc::test
