/*
 * Tests the arrears import. It stages a thirteen-column workbook under an operator, then, given a
 * session, adds arrears items and updates the customer flags and the archived-year flags. A
 * register of booked workbooks knows files, not row contents: the same file staged again by any
 * operator applies nothing, while a changed file is booked whole. Applying validates every waiting
 * row first. If any row fails, it refuses with two lists, unknown addresses and other errors, and
 * writes nothing. A missing right or a failing write also leaves every table and the waiting rows
 * as they were.
 */
#include "engine/imports/arrears_import.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kYear = u"2025"_qs;

// Fills only the operator name and the current year; tests pass another name to apply as that
// operator.
Session operatorSession(const QString& name = u"张"_qs) {
  Session s;
  s.yonghuming = name;
  s.dangqian_niandu = kYear;
  return s;
}

// One workbook row: 客户姓名, 欠费金额, 欠费年度, 客户地区, 欠费备注, 费用名称,
// 操作员, 联系地址, 小区名称, 大楼名称, 客户类型, 收费标准, 面积.
QStringList row(const QString& address, const QString& amount, const QString& year, const QString& fee,
                const QString& standard = u"2.5"_qs) {
  // Fixed values fill the columns a test does not vary: the standard defaults to 2.5 and the area
  // is 80, which the applied items show as raw 25000 and 800000.
  return {u"户主"_qs, amount, year, u"城东"_qs, u"旧系统"_qs, fee, u"王"_qs, address, u"幸福小区"_qs, u"1号楼"_qs,
          u"居民"_qs, standard, u"80"_qs};
}

class ArrearsImportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
    addOperatorWithEveryRight(u"张"_qs);
    addOperatorWithEveryRight(u"李"_qs);
  }

  // Both flags start at 否 and the property-fee price and total at 0, so every change after
  // applying comes from the import.
  void addCustomer(const QString& address) {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,物业费单价,物业费总额) values (:a,'户主','否','否',0,0)"_qs,
              {{u"a"_qs, address}});
  }
  QString workbook(const QList<QStringList>& rows) {
    const QString path = testDatabase().folder() + u"/欠费.xlsx"_qs;
    QList<WorkbookColumn> columns;
    // Every cell is written as text, so amounts and years reach the import exactly as typed,
    // including forms like 2014年.
    for (const char16_t* h : {u"客户姓名", u"欠费金额", u"欠费年度", u"客户地区", u"欠费备注", u"费用名称", u"操作员",
                              u"联系地址", u"小区名称", u"大楼名称", u"客户类型", u"收费标准", u"面积"})
      columns.append({QString::fromUtf16(h)});
    QList<QVariantList> cells;
    for (const QStringList& r : rows) {
      QVariantList line;
      for (const QString& c : r) line.append(c);
      cells.append(line);
    }
    WorkbookWriter::write(path, columns, cells);
    return path;
  }
  ArrearsStaging stage(const QList<QStringList>& rows, const QString& op = u"张"_qs) {
    return stageArrearsWorkbook(db(), workbook(rows), op);
  }
  ArrearsImportOutcome apply(const Session& s = operatorSession()) { return applyStagedArrears(db(), s); }

  QStringList tableText(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db().select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }
  QStringList books() {
    return tableText(u"select * from 欠费明细表 order by 编号"_qs) + tableText(u"select * from 客户资料 order by Id"_qs) +
           tableText(u"select * from 历史客户资料 order by 联系地址,年度"_qs);
  }
  // Adds who staged which workbook row and whether it was applied, so a test can see that refused
  // or failed applies leave rows waiting.
  QStringList state() { return books() + tableText(u"select 操作人,excel编号,已生成 from 欠费临时表 order by 操作人,excel编号"_qs); }
};

TEST_P(ArrearsImportTest, AddsItemsBesideExistingOnesFlagsTheirYearAndBooksAWorkbookOnce) {
  addCustomer(u"甲"_qs);
  addCustomer(u"乙"_qs);
  addCustomer(u"丙"_qs);
  // An existing 1000 heating item of 2025 (raw 10000000), which the import must leave in place
  // beside its new one.
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,供热面积,供热标准,滞纳金,减免金额) "
            "values ('甲','2025','供暖年费',10000000,10000000,0,0,0,0)"_qs);
  // Archived rows for 2014 and 2013; only 2014 gets an imported item, so only 2014 turns to 是.
  db().exec(u"insert into 历史客户资料 (联系地址,年度,是否欠费,是否欠开户费) values ('甲','2014','否','否'), ('甲','2013','否','否')"_qs);
  const QList<QStringList> sheet{
      row(u"甲"_qs, u"500"_qs, u"2014年"_qs, u"供暖年费"_qs),      // 2: an archived year
      row(u"甲"_qs, u"1000"_qs, u"2025"_qs, u"供暖年费"_qs),       // 3: beside the existing item
      row(u"乙"_qs, u"12.345"_qs, u"2025年"_qs, u"物业费"_qs),     // 4: the current year's property fee
      row(u"乙"_qs, u"80.004"_qs, u"2024"_qs, u"物业费"_qs, u"9"_qs),  // 5: another year's
      row(u"丙"_qs, u"300"_qs, u"2025"_qs, u"开户费"_qs),          // 6
  };
  // The same file is the same bytes: written once, read again from its path.
  const QString path = workbook(sheet);
  ASSERT_EQ(stageArrearsWorkbook(db(), path, u"张"_qs).staged, 5);
  // Rows still waiting would mix with a second workbook.
  EXPECT_FALSE(stageArrearsWorkbook(db(), path, u"张"_qs).refusal.isEmpty());

  const ArrearsImportOutcome done = apply();
  ASSERT_EQ(done.kind, ArrearsImportOutcome::Kind::Applied) << done.message.toStdString();
  EXPECT_EQ(done.applied, 5);
  // Amounts are rounded to two decimals before being stored: 12.345 becomes 12.35 (raw 123500) and
  // 80.004 becomes 80.00 (raw 800000). The 年 after a year is dropped, so 2014年 lands as 2014.
  EXPECT_EQ(tableText(u"select 联系地址,交费年度,费用名称,费用金额,欠费金额,供热面积,供热标准,滞纳金,减免金额 from 欠费明细表 order by 编号"_qs),
            (QStringList{u"甲|2025|供暖年费|10000000|10000000|0|0|0|0"_qs, u"甲|2014|供暖年费|5000000|5000000|800000|25000|0|0"_qs,
                         u"甲|2025|供暖年费|10000000|10000000|800000|25000|0|0"_qs,
                         u"乙|2025|物业费|123500|123500|800000|25000|0|0"_qs,
                         u"乙|2024|物业费|800000|800000|800000|90000|0|0"_qs,
                         u"丙|2025|开户费|3000000|3000000|800000|25000|0|0"_qs}));
  // 乙 takes its price and total only from the current year's property-fee row: 25000 is the 2.5
  // standard and 123500 the 12.35 amount, while the 2024 row with standard 9 leaves them alone.
  // 丙's opening fee sets 是否欠开户费.
  EXPECT_EQ(tableText(u"select 联系地址,是否欠费,是否欠开户费,物业费单价,物业费总额 from 客户资料 order by Id"_qs),
            (QStringList{u"甲|是|否|0|0"_qs, u"乙|是|否|25000|123500"_qs, u"丙|是|是|0|0"_qs}));
  EXPECT_EQ(tableText(u"select 年度,是否欠费 from 历史客户资料 order by 年度"_qs), (QStringList{u"2013|否"_qs, u"2014|是"_qs}));

  // Applying again, or staging the same workbook again, books nothing twice.
  const QStringList booked = books();
  const ArrearsImportOutcome again = apply();
  // The register already holds this workbook, so nothing is applied and all five rows are counted
  // as applied before.
  EXPECT_EQ(again.kind, ArrearsImportOutcome::Kind::Nothing);
  EXPECT_EQ(again.alreadyApplied, 5);
  for (const QString& op : {u"张"_qs, u"李"_qs}) {
    SCOPED_TRACE(op.toStdString());
    // Restaging still stages all five rows, but reports each one as booked before, for either
    // operator.
    const ArrearsStaging restaged = stageArrearsWorkbook(db(), path, op);
    ASSERT_EQ(restaged.staged, 5);
    EXPECT_EQ(restaged.bookedBefore.size(), 5);
    EXPECT_EQ(apply(operatorSession(op)).kind, ArrearsImportOutcome::Kind::Nothing);
    EXPECT_EQ(books(), booked);
  }

  // Another workbook is booked whole: the register knows files, not row contents.
  QList<QStringList> corrected = sheet;
  // Changing row 6's amount makes a different file, so all its five rows book again: the earlier 6
  // items plus 5 give 11.
  corrected[4][1] = u"350"_qs;
  const ArrearsStaging other = stage(corrected);
  ASSERT_EQ(other.staged, 5);
  EXPECT_TRUE(other.bookedBefore.isEmpty());
  EXPECT_EQ(apply().applied, 5);
  EXPECT_EQ(tableText(u"select count(*) from 欠费明细表"_qs), QStringList{u"11"_qs});
}

TEST_P(ArrearsImportTest, EveryRefusedRowIsListedWithItsRowAndNothingIsApplied) {
  addCustomer(u"甲"_qs);
  // Rows are only validated on apply, so all nine stage, including the unknown address and the bad
  // values.
  ASSERT_EQ(stage({row(u"无此户"_qs, u"10"_qs, u"2025"_qs, u"物业费"_qs),  // 2
                   row(u"甲"_qs, u"10"_qs, u"25"_qs, u"物业费"_qs),        // 3
                   row(u"甲"_qs, u"10"_qs, u""_qs, u"物业费"_qs),          // 4
                   row(u"甲"_qs, u"abc"_qs, u"2025"_qs, u"物业费"_qs),     // 5
                   row(u"甲"_qs, u"10"_qs, u"2025"_qs, u""_qs),            // 6
                   row(u"甲"_qs, u"0.004"_qs, u"2025"_qs, u"物业费"_qs),   // 7
                   row(u"甲"_qs, u"-5"_qs, u"2025"_qs, u"物业费"_qs),      // 8
                   row(u"甲"_qs, u"10"_qs, u"二〇二五"_qs, u"物业费"_qs),  // 9
                   row(u"甲"_qs, u"10"_qs, u"2025"_qs, u"物业费"_qs)})     // 10: fine alone
                .staged,
            9);
  const QStringList before = state();

  // Row 10 is valid, yet nothing is applied, because any refused row refuses the whole batch.
  const ArrearsImportOutcome out = apply();
  EXPECT_EQ(out.kind, ArrearsImportOutcome::Kind::Refused);
  EXPECT_EQ(out.message, u"以下数据的联系地址不存在"_qs);
  ASSERT_EQ(out.addressErrors.rowCount(), 1);
  // The unknown address is reported apart from the other errors; row numbers count the header as
  // row 1.
  EXPECT_EQ(out.addressErrors.rows[0][out.addressErrors.columnIndex(u"excel编号"_qs)].toInt(), 2);
  QStringList lines;
  for (const QVariantList& r : out.otherErrors.rows)
    lines.append(r[out.otherErrors.columnIndex(u"excel编号"_qs)].toString() + u':' +
                 r[out.otherErrors.columnIndex(u"错误原因"_qs)].toString());
  // Row 7's 0.004 rounds to 0.00 and gets its own reason. The year must read as four digits, so
  // 25, an empty cell and 二〇二五 all fail.
  EXPECT_EQ(lines, (QStringList{u"3:欠费年度“25”不是四位数的年份"_qs, u"4:欠费年度“”不是四位数的年份"_qs,
                                u"5:欠费金额“abc”不是大于0的金额"_qs, u"6:费用名称为空"_qs, u"7:欠费金额保留两位小数后为0"_qs,
                                u"8:欠费金额“-5”不是大于0的金额"_qs, u"9:欠费年度“二〇二五”不是四位数的年份"_qs}));
  EXPECT_EQ(state(), before);
}

TEST_P(ArrearsImportTest, AFailureOrAMissingRightLeavesEverythingAndTheRowsWait) {
  addCustomer(u"甲"_qs);
  addCustomer(u"乙"_qs);
  ASSERT_EQ(stage({row(u"甲"_qs, u"100"_qs, u"2025"_qs, u"物业费"_qs), row(u"乙"_qs, u"100"_qs, u"2025"_qs, u"物业费"_qs)})
                .staged,
            2);
  // With the price nulled, applying gives both customers the same 2.5 price, and the unique index
  // below turns that into a failure.
  db().exec(u"update 客户资料 set 物业费单价=null"_qs);
  const QStringList before = state();

  // Withdraws one stored right of 张 for this call only and restores it right after, so later
  // applies run with every right again.
  setStoredRight(u"张"_qs, 1, 14, false);
  const ArrearsImportOutcome refused = apply();
  setStoredRight(u"张"_qs, 1, 14, true);
  EXPECT_EQ(refused.kind, ArrearsImportOutcome::Kind::Refused);
  EXPECT_EQ(refused.message, u"您没有成批生成费用的权限，不能导入欠费信息"_qs);

  // The last write (both customers' property-fee price) breaks a rule the
  // database keeps, after the items and flags were written.
  db().exec(u"create unique index 测试_单价 on 客户资料 (物业费单价)"_qs);
  const ArrearsImportOutcome failed = apply();
  EXPECT_EQ(failed.kind, ArrearsImportOutcome::Kind::Failed);
  EXPECT_TRUE(failed.message.startsWith(u"导入失败，请重新导入："_qs)) << failed.message.toStdString();
  // The items and flags written before the failing price update are gone, so the whole apply was
  // rolled back.
  EXPECT_EQ(state(), before);

  db().exec(u"drop index 测试_单价"_qs);
  // The rows were left waiting, so once the index is dropped applying books both.
  const ArrearsImportOutcome done = apply();
  EXPECT_EQ(done.kind, ArrearsImportOutcome::Kind::Applied) << done.message.toStdString();
  EXPECT_EQ(done.applied, 2);
}

HC_ON_BOTH_ENGINES(ArrearsImportTest);

}  // namespace
}  // namespace hc
