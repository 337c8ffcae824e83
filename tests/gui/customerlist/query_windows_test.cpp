/*
 * Drives two customer-list query windows, the new-account query and the area-change query, against
 * a small seeded company with the current year set to 2026. Each test opens one window through
 * `open`, which keeps it in `window_`, then sets controls found by object name and presses
 * buttons. It checks the grid through `shown` and `footerSum`, the prompts recorded by `prompt_`,
 * exported workbooks read back from disk, and row counts taken with `count`. SetUp replaces the
 * workbook opener, and TearDown restores it only after the window is destroyed.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "engine/core/session.h"
#include "gui/customerlist/biangeng_chaxun.h"
#include "gui/customerlist/xinkaihu_chaxun.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
const QString kBaifen = u"和平小区 A座-1单元-101"_qs;

class QueryWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // When the base fixture skips (for example, an engine that is not available) or fails, no
    // company data is seeded, so the test body must not rely on it.
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
    // Zhang's current-year row becomes a new account opened in 2026 with a fee of 3000000, which
    // the grid footer later shows as 300.
    db().exec(u"update 客户资料 set 新开户='是', 开户日期='2026-11-01', 开户费=3000000 where 联系地址=:a"_qs,
              {{u"a"_qs, kZhang}});
    // Baifen's archived 2025 row becomes a new account. This is the only row the archived-year
    // radio button can find, and the only one the delete button removes.
    db().exec(u"update 历史客户资料 set 新开户='是', 开户日期='2025-10-10' where 联系地址=:a"_qs, {{u"a"_qs, kBaifen}});
    // Seeds four arrears rows for Baifen: 2025 and 2026, each with an opening fee and a property
    // fee. Deleting the archived account must remove only the 2025 opening-fee row.
    for (const char16_t* year : {u"2025", u"2026"})
      for (const char16_t* fee : {u"开户费", u"物业费"})
        db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values (:a, :y, :f, 10000)"_qs,
                  {{u"a"_qs, kBaifen}, {u"y"_qs, QString::fromUtf16(year)}, {u"f"_qs, QString::fromUtf16(fee)}});
  }
  void TearDown() override {
    // The window is destroyed first, while the database and the saved opener still exist.
    window_.reset();
    setWorkbookOpener(previousOpener_);
    SchemaTest::TearDown();
  }
  template <typename Window>
  Window& open() {
    // The window is built on the fixture database and is owned by `window_`, so opening another
    // window destroys the previous one. Window must derive from QDialog.
    auto* w = new Window(db());
    window_.reset(w);
    w->show();
    return *w;
  }
  template <typename T>
  T* child(const char* name) {
    // Children are found by object name. A missing child records a failure naming it, but the null
    // pointer is still returned to the caller.
    T* c = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QStringList shown(const QString& column) {
    // Reads one column of the window's grid, DBGridEh1, as strings, one entry per row in display
    // order.
    auto* grid = child<DataGrid>("DBGridEh1");
    QStringList out;
    for (int row = 0; row < grid->rowCount(); ++row) out.append(grid->value(row, column).toString());
    return out;
  }
  // Always binds `:a` to Baifen's address, so every query passed here must use that placeholder.
  qint64 count(const QString& sql) { return db().scalar(sql, {{u"a"_qs, kBaifen}}).toLongLong(); }

  ScriptedPrompt prompt_;
  std::unique_ptr<QDialog> window_;
  WorkbookOpener previousOpener_;
};

TEST_P(QueryWindowsTest, NewAccountsListExportAndDeleteAnArchivedOne) {
  open<TFxinkaihu_chaxun>();
  EXPECT_EQ(window_->windowTitle(), u"新开户查询"_qs);
  auto* years = child<QComboBox>("ComboBox1");
  // Only the archived year 2025 is offered. The current year 2026 is not listed, even though
  // Zhang's row is dated 2026.
  ASSERT_EQ(years->count(), 1);
  EXPECT_EQ(years->itemText(0), u"2025"_qs);
  EXPECT_FALSE(child<QPushButton>("Button3")->isEnabled());  // the current year has nothing to delete

  child<QPushButton>("Button1")->click();
  EXPECT_EQ(shown(u"客户姓名"_qs), QStringList{u"张三"_qs});
  // The single 2026 new account carries 3000000, which sums to 300 in the footer.
  EXPECT_EQ(child<DataGrid>("DBGridEh1")->footerSum(u"开户费"_qs), Money::fromText(u"300"));

  child<QCheckBox>("CheckBox2")->setChecked(true);
  // The end date is set before the start date, so the query must refuse with a warning and leave
  // the grid untouched.
  child<QDateEdit>("dp1")->setDate(QDate(2026, 11, 2));
  child<QDateEdit>("dp2")->setDate(QDate(2026, 11, 1));
  child<QPushButton>("Button1")->click();
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"结束日期不能早于开始日期"_qs});
  EXPECT_EQ(shown(u"客户姓名"_qs), QStringList{u"张三"_qs});  // the last result stays
  child<QCheckBox>("CheckBox2")->setChecked(false);

  // Switching to the archived-year option both enables deletion and makes the next query read the
  // 2025 archive.
  child<QRadioButton>("rb2")->setChecked(true);
  EXPECT_TRUE(child<QPushButton>("Button3")->isEnabled());
  child<QPushButton>("Button1")->click();
  EXPECT_EQ(shown(u"客户姓名"_qs), QStringList{u"百分%之(旧)"_qs});
  EXPECT_EQ(shown(u"年度"_qs), QStringList{u"2025"_qs});

  const QString path = testDatabase().folder() + u"/新开户.xlsx"_qs;
  prompt_.answerFile(path);
  child<QPushButton>("Button2")->click();
  const SheetText sheet = WorkbookReader::readSheet(path);
  // One header row plus the single archived account, with the year in the first column.
  ASSERT_EQ(sheet.rowCount(), 2);
  EXPECT_EQ(sheet.cell(0, 0), u"年度"_qs);
  EXPECT_EQ(sheet.cell(1, 0), u"2025"_qs);

  prompt_.answerConfirm(false);  // cancel deletes nothing
  child<QPushButton>("Button3")->click();
  EXPECT_EQ(count(u"select count(*) from 历史客户资料 where 联系地址=:a"_qs), 1);

  // With no refusal queued, this second press deletes.
  child<QPushButton>("Button3")->click();
  EXPECT_TRUE(shown(u"客户姓名"_qs).isEmpty());
  EXPECT_EQ(count(u"select count(*) from 历史客户资料 where 联系地址=:a"_qs), 0);
  // Of Baifen's two 2025 arrears rows, only the opening fee is removed.
  EXPECT_EQ(count(u"select count(*) from 欠费明细表 where 联系地址=:a and 交费年度='2025'"_qs), 1);  // 物业费 stays
  EXPECT_EQ(count(u"select count(*) from 欠费明细表 where 联系地址=:a and 交费年度='2026'"_qs), 2);
  // The current-year customer row is untouched; only the archived 2025 row went.
  EXPECT_EQ(count(u"select count(*) from 客户资料 where 联系地址=:a"_qs), 1);
}

TEST_P(QueryWindowsTest, AreaChangesByYearAndExactNameWithTheirSum) {
  // Three 2026 rows are seeded: two for `百分%之` at a1 and one for `百分之` at a2, plus a 2025 row for
  // `百分%之`. A LIKE pattern `百分%之` would also match `百分之`, so excluding the a2 row shows the name
  // is matched exactly.
  db().exec(u"insert into 面积变更记录 (姓名, 联系地址, 变更前面积, 变更后面积, 变更面积, 变更年度, 变更日期) values "
            "('百分%之', 'a1', 1100000, 1150000, 50000, '2026', '2026-11-02'), "
            "('百分%之', 'a1', 1150000, 1125000, -25000, '2026', '2026-11-05'), "
            "('百分之', 'a2', 100000, 200000, 100000, '2026', '2026-11-03'), "
            "('百分%之', 'a1', 1000000, 1100000, 100000, '2025', '2025-11-03')"_qs);
  open<TFbiangeng_chaxun>();
  EXPECT_EQ(window_->windowTitle(), u"面积变更查询"_qs);
  child<QCheckBox>("CheckBox1")->setChecked(true);
  child<QComboBox>("ComboBox1")->setEditText(u"2026"_qs);
  child<QCheckBox>("CheckBox3")->setChecked(true);
  child<QLineEdit>("Edit1")->setText(u"百分%之"_qs);
  child<QPushButton>("Button1")->click();
  // Only the two 2026 rows of the exact name appear, in date order.
  EXPECT_EQ(shown(u"变更日期"_qs), (QStringList{u"2026-11-02"_qs, u"2026-11-05"_qs}));
  // 50000 and -25000 sum to 25000, which the footer shows as 2.5.
  EXPECT_EQ(child<DataGrid>("DBGridEh1")->footerSum(u"变更面积"_qs), Money::fromText(u"2.5"));

  const QString path = testDatabase().folder() + u"/变更.xlsx"_qs;
  prompt_.answerFile(path);
  child<QPushButton>("Button2")->click();
  const SheetText sheet = WorkbookReader::readSheet(path);
  // One header row and the two matched changes. The header starts with the year, not in the
  // table's insert order.
  ASSERT_EQ(sheet.rowCount(), 3);
  EXPECT_EQ(sheet.row(0).first(), u"变更年度"_qs);
  // Column 6 of the last data row carries the negative change -25000 as -2.5, so the sign survives
  // export.
  EXPECT_EQ(sheet.cell(2, 6), u"-2.5"_qs);
  EXPECT_TRUE(prompt_.texts(Kind::Error).isEmpty());
}

// The TEST_P cases above run only through the suite instantiation this macro provides.
HC_ON_BOTH_ENGINES(QueryWindowsTest);

}  // namespace
}  // namespace hc::test
