/*
 * Drives the historical-arrears window and the charge-year window through their named child
 * widgets against a seeded schema, checking grids, footer totals, printed and exported output,
 * deletion and saved dates. SetUp seeds two charge years, one customer with a matching archived
 * row for 2024, and one unpaid item per year. It also swaps the workbook opener for one that only
 * reports success, and TearDown restores it. ScriptedPrompt and RecordingReportOutput capture
 * message boxes and report output, so each case asserts on their texts instead of on user
 * interaction.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "engine/core/session.h"
#include "gui/arrears/jiezhi_chakan.h"
#include "gui/arrears/lishi_qianfei.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/fixtures.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// Parses decimal text into Money so amounts compare exactly, e.g. m("180.75") for 100.5 plus
// 80.25.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

class ArrearsWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // A skipped or failed base setup leaves no usable database, so seeding stops there too.
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    setDatabaseYear(session().dangqian_niandu);
    // The lambda answers true for any path and opens nothing; the previous opener is kept so
    // TearDown can put it back for later tests.
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
    db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values ('2024','2024-12-31'),('2025','2025-12-31')"_qs);
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,客户类型,是否欠费) values ('幸福1','王小明','居民','是')"_qs);
    db().exec(u"insert into 历史客户资料 (联系地址,客户姓名,客户类型,是否欠费,年度) values ('幸福1','王小明','居民','是','2024')"_qs);
    item(u"2025"_qs, "100.5");
    item(u"2024"_qs, "80.25");
  }
  void TearDown() override {
    setWorkbookOpener(previousOpener_);
    SchemaTest::TearDown();
  }
  // Fee and arrears get the same amount, so each item is wholly unpaid; the year goes to 交费年度,
  // which the year filter and the per-year page use.
  void item(const QString& year, const char* owed) {
    db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,交费年度,费用名称,费用金额,欠费金额) "
              "values ('幸福1','王小明',:y,'供暖年费',:o,:o)"_qs,
              {{u"y"_qs, year}, {u"o"_qs, m(owed).toVariant()}});
  }
  // Looks up a child by object name and records a non-fatal failure naming the widget when it is
  // absent.
  template <typename T>
  T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  ScriptedPrompt prompt_;
  RecordingReportOutput output_;
  WorkbookOpener previousOpener_;
};

TEST_P(ArrearsWindowsTest, ArrearsSearchTotalsPrintExportAndDelete) {
  TFlishi_qianfei w(db());
  w.setDataFolder(testDatabase().folder());
  w.show();
  EXPECT_EQ(w.windowTitle(), u"历史欠费查询"_qs);
  EXPECT_EQ(child<QComboBox>(w, "ComboBox1")->count(), 2);
  auto* grid = child<DataGrid>(w, "DBGridEh1");

  // With no filter box checked both items come back: 100.5 + 80.25 gives the 180.75 footer.
  child<QPushButton>(w, "Button1")->click();  // nothing checked: every year
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->footerSum(u"欠费金额"_qs), m("180.75"));

  // The second page lists one row per year, the earlier year first, with the same overall footer.
  child<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
  auto* years = child<DataGrid>(w, "DBGridEh2");
  ASSERT_EQ(years->rowCount(), 2);
  EXPECT_EQ(years->value(0, u"交费年度"_qs).toString(), u"2024"_qs);
  EXPECT_EQ(years->footerSum(u"欠费金额"_qs), m("180.75"));
  child<QTabWidget>(w, "PageControl1")->setCurrentIndex(0);

  // Year 2024 plus the name filter leave only the 80.25 item, which the printed total and the
  // exported sheet then carry.
  child<QCheckBox>(w, "CheckBox1")->setChecked(true);
  child<QComboBox>(w, "ComboBox1")->setCurrentText(u"2024"_qs);
  child<QCheckBox>(w, "CheckBox3")->setChecked(true);
  child<QLineEdit>(w, "Edit1")->setText(u"王"_qs);
  child<QPushButton>(w, "Button1")->click();
  ASSERT_EQ(grid->rowCount(), 1);

  child<QPushButton>(w, "Button5")->click();
  ASSERT_EQ(output_.sent().size(), 1);
  const QStringList printed = RecordingReportOutput::texts(output_.sent()[0].doc);
  EXPECT_TRUE(printed.contains(u"欠费合计：80.25"_qs)) << printed.join(u" | "_qs).toStdString();

  const QString path = testDatabase().folder() + u"/历史欠费查询.xlsx"_qs;
  prompt_.answerFile(path);
  child<QPushButton>(w, "Button3")->click();
  const SheetText sheet = WorkbookReader::readSheet(path);
  // One header row plus one data row; the amount column is found by its header text, not by a
  // fixed index.
  ASSERT_EQ(sheet.rowCount(), 2);
  EXPECT_EQ(sheet.cell(1, int(sheet.row(0).indexOf(u"欠费金额"_qs))), u"80.25"_qs);

  grid->setCurrentRow(0);
  // Only the first confirm is refused, so the row stays; the second click's confirm is accepted,
  // as the empty grid afterwards shows. Deleting clears the owing flag on the archived customer
  // row only, and the current customer row still says it owes.
  prompt_.answerConfirm(false);
  child<QPushButton>(w, "Button2")->click();
  EXPECT_EQ(grid->rowCount(), 1);
  child<QPushButton>(w, "Button2")->click();
  EXPECT_EQ(prompt_.texts(ScriptedPrompt::Kind::Confirm).last(), u"确实删除该信息吗？"_qs);
  EXPECT_EQ(prompt_.lastText(), u"删除完毕"_qs);
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 历史客户资料 where 联系地址='幸福1'"_qs).toString(), u"否"_qs);
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料 where 联系地址='幸福1'"_qs).toString(), u"是"_qs);
}

TEST_P(ArrearsWindowsTest, ArrearsDeleteNeedsItsRight) {
  // This rights string is enough to disable Button2 as soon as the window is built, without
  // showing it.
  session().right2 = u"11110111"_qs;
  TFlishi_qianfei w(db());
  EXPECT_FALSE(child<QPushButton>(w, "Button2")->isEnabled());
}

TEST_P(ArrearsWindowsTest, ChargeYearDatesAreEditedInPlaceAndSaved) {
  // Row 1 is 2025: column 0 is never editable, column 1 needs the right this string lacks, and
  // columns 2 and 3 are the heating start and end dates.
  session().right1 = u"111111111111011"_qs;  // no deadline right
  {
    TFjiezhi_chakan w(db());
    w.show();
    auto* grid = child<QTableWidget>(w, "DBGrid1");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_FALSE(grid->item(1, 0)->flags() & Qt::ItemIsEditable);  // the label
    EXPECT_FALSE(grid->item(1, 1)->flags() & Qt::ItemIsEditable);  // the deadline, without its right
    ASSERT_TRUE(grid->item(1, 2)->flags() & Qt::ItemIsEditable);
    grid->item(1, 2)->setText(u"2025-11-15"_qs);
    // N1 saves at once; no prompt means the date passed validation and was written.
    child<QAction>(w, "N1")->trigger();
    EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.lastText().toStdString();
    EXPECT_EQ(db().scalar(u"select 开始供暖时间 from 收费年度 where 收费年度='2025'"_qs).toString(), u"2025-11-15"_qs);

    // A bad date is refused and keeps the window open; a good one is saved on closing.
    grid->item(1, 3)->setText(u"2026-02-30"_qs);
    // reject() validates pending edits before closing: an impossible date keeps the window visible
    // with a message, a valid one lets it close and is written, as the query after the block reads
    // back.
    w.reject();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(prompt_.lastText().isEmpty());
    grid->item(1, 3)->setText(u"2026-03-15"_qs);
    w.reject();
    EXPECT_FALSE(w.isVisible());
  }
  EXPECT_EQ(db().scalar(u"select 结束供暖时间 from 收费年度 where 收费年度='2025'"_qs).toString(), u"2026-03-15"_qs);

  // Full rights make the deadline column editable in a freshly built window.
  actAsAdministrator();
  TFjiezhi_chakan w(db());
  EXPECT_TRUE(child<QTableWidget>(w, "DBGrid1")->item(1, 1)->flags() & Qt::ItemIsEditable);
}

}  // namespace

// Instantiates the parameterized suite; TEST_P cases run only through such an instantiation.
HC_ON_BOTH_ENGINES(ArrearsWindowsTest);

}  // namespace hc::test
