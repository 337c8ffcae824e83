/*
 * Exercises the staged import path, starting with sheetDate, which turns date cells into ISO
 * dates. A fixture layout over 收费临时表 sends a generated workbook through readSheetRows and
 * stageRows, and applyStaged then runs the layout's checks before a counting apply. Rows are
 * staged under an operator string, so each test stages as 张 or 李 and then applies or clears only
 * that operator's rows. Refusals come back as data, and refusalLines turns them into one message
 * per row; a second apply of the same rows books nothing.
 */
#include "engine/imports/staged_import.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Each accepted form becomes zero-padded ISO, so "2024.1.31" gives "2024-01-31" and a time part is
// dropped. An impossible day such as 2024-02-30, mixed separators, month-first order, a bare
// number and an empty cell all give an empty string.
TEST(SheetDate, ReadsTheFormsClerksTypeAndRefusesTheRest) {
  struct Case {
    QString text, iso;
  };
  for (const Case& c : QList<Case>{{u"2024-11-02"_qs, u"2024-11-02"_qs},
                                   {u"2024/11/2"_qs, u"2024-11-02"_qs},
                                   {u"2024年11月2日"_qs, u"2024-11-02"_qs},
                                   {u"2024.1.31"_qs, u"2024-01-31"_qs},
                                   {u"2024-11-02 13:05:00"_qs, u"2024-11-02"_qs},
                                   {u"2024-02-30"_qs, QString()},
                                   {u"2024/11-2"_qs, QString()},
                                   {u"11/2/2024"_qs, QString()},
                                   {u"45600"_qs, QString()},
                                   {QString(), QString()}}) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(sheetDate(c.text), c.iso);
  }
}

// A layout over the payment staging table with two checks and an apply that
// only counts, so the skeleton is seen apart from any one import.
class StagedImportTest : public test::SchemaTest {
 protected:
  // Column C (联系地址) is the key. The one check gives its group, its message and a condition on
  // alias s that holds for a staged row whose address has no customer.
  static ImportLayout layout() {
    ImportLayout l;
    l.table = u"收费临时表"_qs;
    l.keyLetters = u"C"_qs;
    l.columns = {{u"A"_qs, u"客户姓名"_qs, CellKind::Text},
                 {u"B"_qs, u"交费金额"_qs, CellKind::PositiveMoney},
                 {u"C"_qs, u"联系地址"_qs, CellKind::Text},
                 {u"D"_qs, u"交费日期"_qs, CellKind::Date}};
    l.problemColumn = u"读取错误"_qs;
    l.problemGroup = u"读取"_qs;
    l.checks = {{u"地址"_qs, u"联系地址不存在"_qs, u"not exists (select 1 from 客户资料 c where c.联系地址=s.联系地址)"_qs}};
    return l;
  }
  // Writes one header row and then the given rows to rows.xlsx in the test database folder,
  // replacing the file on each call, so data always starts at sheet row 2.
  QString workbook(const QList<QVariantList>& rows) {
    const QString path = testDatabase().folder() + u"/rows.xlsx"_qs;
    WorkbookWriter::write(path, {{u"姓名"_qs}, {u"金额"_qs}, {u"地址"_qs}, {u"日期"_qs}}, rows);
    return path;
  }
  // Returns what stageRows reports, which the tests read as the number of rows staged for op.
  int stage(const QString& op, const QList<QVariantList>& rows) {
    return stageRows(db(), layout(), op, readSheetRows(workbook(rows), layout()));
  }
  // Adds each pending row's amount to the matching customer's 已缴费用. pendingCondition limits both
  // the sum and the target set, with the parameters p bound for it. The apply returns an empty
  // string and changes nothing else.
  ImportApplication apply(const QString& op) {
    return applyStaged(db(), layout(), op, {}, u"s.excel编号,s.联系地址"_qs, [](Database& d, const QVariantMap& p) {
      d.exec(u"update 客户资料 set 已缴费用=已缴费用+(select sum(s.交费金额) from 收费临时表 s where "_qs +
                 pendingCondition(layout()) + u" and s.联系地址=客户资料.联系地址)"_qs +
                 u" where 联系地址 in (select s.联系地址 from 收费临时表 s where "_qs + pendingCondition(layout()) + u")"_qs,
             p);
      return QString();
    });
  }
  qint64 paid(const QString& address) {
    return db().scalar(u"select 已缴费用 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toLongLong();
  }
  // Only 甲 and 乙 exist as customers, so any other address fails the 地址 check.
  void SetUp() override {
    test::SchemaTest::SetUp();
    for (const QString& a : {u"甲"_qs, u"乙"_qs})
      db().exec(u"insert into 客户资料 (联系地址,已缴费用) values (:a,0)"_qs, {{u"a"_qs, a}});
  }
};

// A blank key ends reading, and a single space counts as blank. In the first sheet the first data
// row is blank, so nothing is staged. In the second sheet the second row has an empty key, so only
// the first row is staged and 乙 after it is never read.
TEST_P(StagedImportTest, ReadingStopsAtTheFirstEmptyKey) {
  EXPECT_EQ(stage(u"张"_qs, {{u"x"_qs, 1, u" "_qs, u"2024-11-02"_qs}, {u"y"_qs, 2, u"甲"_qs, u"2024-11-02"_qs}}), 0);
  EXPECT_EQ(stage(u"张"_qs, {{u"x"_qs, 1, u"甲"_qs, u"2024-11-02"_qs}, {u"y"_qs, 2, u""_qs, u"2024-11-02"_qs},
                             {u"z"_qs, 3, u"乙"_qs, u"2024-11-02"_qs}}),
            1);
}

// Row numbers count the header as row 1, so the second data row is 第3行. One row can carry several
// refusals: 第4行 has both a bad date and an unknown address. A 60-character name is quoted as its
// first ten characters and an ellipsis.
TEST_P(StagedImportTest, RefusalsNameTheirRowsAndNothingIsAppliedUntilAllPass) {
  ASSERT_EQ(stage(u"张"_qs, {{u"x"_qs, 10, u"甲"_qs, u"2024/11/2"_qs},
                             {u"y"_qs, u"十元"_qs, u"乙"_qs, u"2024-11-02"_qs},
                             {u"z"_qs, 5, u"无此户"_qs, u"昨天"_qs},
                             {QString(60, u'长'), 1, u"甲"_qs, u"2024-11-02"_qs}}),
            4);
  const ImportApplication refused = apply(u"张"_qs);
  EXPECT_EQ(refused.kind, ImportApplication::Kind::Refused);
  EXPECT_EQ(refusalLines(refused.refused, u"excel编号"_qs),
            (QStringList{u"第3行：交费金额“十元”不是大于0的金额"_qs, u"第4行：交费日期“昨天”不是日期"_qs,
                         u"第4行：联系地址不存在"_qs, u"第5行：客户姓名“长长长长长长长长长长…”超过50个字"_qs}));
  // One failing row blocks the whole apply, so even 甲's valid 10 is not booked.
  EXPECT_EQ(paid(u"甲"_qs), 0);
  // Staging has already stored the normalised date for the slash form typed in the first data row.
  EXPECT_EQ(db().scalar(u"select 交费日期 from 收费临时表 where excel编号=2"_qs).toString(), u"2024-11-02"_qs);
}

// Checks and applies work per operator: 李's failing row does not block 张, but it does refuse 李's
// own apply.
TEST_P(StagedImportTest, OperatorsKeepApartAndApplyingTwiceBooksOnce) {
  ASSERT_EQ(stage(u"张"_qs, {{u"x"_qs, 10, u"甲"_qs, u"2024-11-02"_qs}}), 1);
  ASSERT_EQ(stage(u"李"_qs, {{u"y"_qs, 7, u"甲"_qs, u"2024-11-02"_qs}, {u"y"_qs, 8, u"无此户"_qs, u"2024-11-02"_qs}}), 2);

  // 李's unknown address does not stop 张.
  const ImportApplication first = apply(u"张"_qs);
  ASSERT_EQ(first.kind, ImportApplication::Kind::Applied) << first.message.toStdString();
  EXPECT_EQ(first.applied, 1);
  // 已缴费用 is read raw, and the test expects the 10 that was staged to arrive as 100000.
  EXPECT_EQ(paid(u"甲"_qs), 100000);

  // The staged row is now marked as applied, so it counts under alreadyApplied and the balance
  // does not change.
  const ImportApplication again = apply(u"张"_qs);
  EXPECT_EQ(again.kind, ImportApplication::Kind::Nothing);
  EXPECT_EQ(again.alreadyApplied, 1);
  EXPECT_TRUE(again.message.contains(u"1条数据已经生成过了"_qs)) << again.message.toStdString();
  EXPECT_EQ(paid(u"甲"_qs), 100000);

  EXPECT_EQ(apply(u"李"_qs).kind, ImportApplication::Kind::Refused);
  // Clearing removes only 张's one row; 李's two staged rows stay in the table.
  EXPECT_EQ(clearStaged(db(), layout(), u"张"_qs), 1);
  EXPECT_EQ(stagedRows(db(), layout(), u"李"_qs, u"s.excel编号"_qs).rowCount(), 2);
  EXPECT_EQ(stagedRows(db(), layout(), u"张"_qs, u"s.excel编号"_qs).rowCount(), 0);
}

HC_ON_BOTH_ENGINES(StagedImportTest);

}  // namespace
}  // namespace hc
