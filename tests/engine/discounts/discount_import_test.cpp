/*
 * Tests the two-step discount import. A clerk's workbook is first staged for one operator and
 * year, then applied to each address's heating-fee item of that year and to its customer row. Each
 * test builds customers and items through the fixture helpers, writes and stages a workbook,
 * applies it, and compares table text or single cells with the expected values. Staging refuses a
 * whole workbook at its first bad row and stages nothing. Applying either refuses, lists the
 * unknown addresses, or marks every staged row so that pressing again changes nothing.
 */
#include "engine/discounts/discount_import.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Parses decimal text into Money; raw below binds its internal integer, so inserted amounts are
// stored the way the import stores them.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

const QString kOperator = u"录入员"_qs;
const QString kYear = u"2025"_qs;

class DiscountImportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // When the base fixture skipped or failed there is no usable database, so the year and
    // operator are not set up.
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
    addOperatorWithEveryRight(kOperator);
  }

  // Owing defaults to 是, and discount and reduction start at zero, so any later value in the
  // customer row comes from applying.
  void addCustomer(const QString& address, const QString& owing = u"是"_qs) {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,优惠金额,减免金额) values (:a,'户主',:o,0,0)"_qs,
              {{u"a"_qs, address}, {u"o"_qs, owing}});
  }
  // Amounts go in as raw integers; the year parameter lets a test add an item outside the current
  // year, which applying must ignore.
  void addItem(const QString& address, const QString& fee, const char* amount, const char* arrears,
               const char* discount = "0", const QString& year = kYear) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,优惠比例) "
              "values (:a,:y,:f,:x,:o,:d,0,0)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"x"_qs, raw(amount)}, {u"o"_qs, raw(arrears)},
               {u"d"_qs, raw(discount)}});
  }

  // A workbook as the clerks fill it: 客户姓名, 优惠比例, 优惠金额, 减免金额, 联系地址.
  QString workbook(const QList<QVariantList>& rows) {
    // Every call overwrites the same file, so a test that stages twice reads only the latest rows.
    const QString path = testDatabase().folder() + u"/优惠.xlsx"_qs;
    WorkbookWriter::write(path,
                          {{u"客户姓名"_qs}, {u"优惠比例"_qs, WorkbookCellKind::Number},
                           {u"优惠金额"_qs, WorkbookCellKind::Number}, {u"减免金额"_qs, WorkbookCellKind::Number},
                           {u"联系地址"_qs}},
                          rows);
    return path;
  }
  DiscountStaging stage(const QList<QVariantList>& rows) {
    return stageDiscountWorkbook(db(), workbook(rows), kOperator, kYear);
  }
  DiscountApplication apply() { return applyStagedDiscounts(db(), kOperator, kYear); }

  // The heating-fee item's arrears, discount and reduction; empty when it is gone.
  QString heatingItem(const QString& address) {
    // The query does not filter by year, so with several heating items it reads whichever row the
    // database returns first; 戊's item is checked outside the loop below for that reason.
    const ResultTable t = db().select(u"select 欠费金额,优惠金额,减免金额 from 欠费明细表 where 联系地址=:a and 费用名称='供暖年费'"_qs,
                                      {{u"a"_qs, address}});
    if (t.rows.isEmpty()) return {};
    QStringList cells;
    for (const QVariant& v : t.rows[0]) cells.append(Money::fromRaw(v.toLongLong()).toString());
    return cells.join(u'/');
  }
  QString customer(const QString& address) {
    const ResultTable t = db().select(u"select 是否欠费,优惠金额,减免金额 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}});
    // Reads rows[0] unchecked, so the address must already have a customer row.
    return t.rows[0][0].toString() + u'/' + Money::fromRaw(t.rows[0][1].toLongLong()).toString() + u'/' +
           Money::fromRaw(t.rows[0][2].toLongLong()).toString();
  }
  // Every cell goes through QVariant::toString and the cells are joined with '|', giving
  // whole-table snapshots that compare equal only when nothing changed.
  QStringList tableText(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db().select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }
  QStringList moneyTables() {
    return tableText(u"select * from 欠费明细表 order by 编号"_qs) + tableText(u"select * from 客户资料 order by Id"_qs);
  }
};

TEST_P(DiscountImportTest, AppliesOnceByTheDifferenceAndTheOwingFlagFollowsWhatRemainsOpen) {
  addCustomer(u"甲"_qs);  // owes 2000: stays owing
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000", "2000");
  addCustomer(u"乙"_qs);  // owes 100: settled, nothing else open
  addItem(u"乙"_qs, u"供暖年费"_qs, "100", "100");
  addCustomer(u"丙"_qs);  // already has 50 of discount: only 30 more comes off
  addItem(u"丙"_qs, u"供暖年费"_qs, "500", "450", "50");
  addCustomer(u"丁"_qs);  // settled, but the opening fee stays open
  addItem(u"丁"_qs, u"供暖年费"_qs, "100", "100");
  addItem(u"丁"_qs, u"开户费"_qs, "300", "300");
  addCustomer(u"戊"_qs, u"否"_qs);  // no heating item of the year: left alone
  addItem(u"戊"_qs, u"供暖年费"_qs, "900", "900", "0", u"2024"_qs);

  // Blank cells stand for values the clerk left empty: 丙's empty reduction reads as zero, as its
  // expected 420/80/0 shows.
  const DiscountStaging staged = stage({{u"甲"_qs, 0.03, 60, 40, u"甲"_qs},
                                        {u"乙"_qs, 0.03, 60, 40, u"乙"_qs},
                                        {u"丙"_qs, "", 80, "", u"丙"_qs},
                                        {u"丁"_qs, 0.1, 100, 0, u"丁"_qs},
                                        {u"戊"_qs, 0.1, 100, 0, u"戊"_qs}});
  ASSERT_TRUE(staged.refusal.isEmpty()) << staged.refusal.toStdString();
  EXPECT_EQ(staged.staged, 5);

  // Four rows find a heating item of 2025; 戊's only item is of 2024, so 戊 counts as skipped and
  // its customer row keeps 否/0/0.
  const DiscountApplication done = apply();
  ASSERT_EQ(done.kind, DiscountApplication::Kind::Applied) << done.message.toStdString();
  EXPECT_EQ(done.applied, 4);
  EXPECT_EQ(done.skipped, 1);

  struct Expected {
    QString address, item, customer;  // item: arrears/discount/reduction, empty when removed
  };
  // Worked through: 甲 owes 2000 − 60 − 40 = 1900. 乙's 100 − 60 − 40 = 0 removes the item and, with
  // nothing else open, sets 否. 丙 already had 50 off, so only 80 − 50 = 30 more comes off 450,
  // giving 420. 丁's heating item is removed, but the open 开户费 keeps 是.
  for (const Expected& e : QList<Expected>{{u"甲"_qs, u"1900/60/40"_qs, u"是/60/40"_qs},
                                           {u"乙"_qs, QString(), u"否/60/40"_qs},
                                           {u"丙"_qs, u"420/80/0"_qs, u"是/80/0"_qs},
                                           {u"丁"_qs, QString(), u"是/100/0"_qs},
                                           {u"戊"_qs, QString(), u"否/0/0"_qs}}) {
    SCOPED_TRACE(e.address.toStdString());
    // heatingItem ignores the year, so for 戊 it would read the 2024 item.
    if (e.address != u"戊") {
      EXPECT_EQ(heatingItem(e.address), e.item);
    }
    EXPECT_EQ(customer(e.address), e.customer);
  }
  EXPECT_EQ(heatingItem(u"戊"_qs), u"900/0/0"_qs);  // the 2024 item is not this year's
  // One log entry for the whole application, not one per row.
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='优惠导入'"_qs).toLongLong(), 1);

  // The rows are marked: pressing again applies nothing.
  const QStringList after = moneyTables();
  // Every staged row now has 已生成 = 1, so nothing is left to apply and the call is refused without
  // touching the money tables.
  const DiscountApplication again = apply();
  EXPECT_EQ(again.kind, DiscountApplication::Kind::Refused);
  EXPECT_EQ(moneyTables(), after);
  const ResultTable rows = stagedDiscounts(db(), kOperator);
  EXPECT_EQ(rows.rowCount(), 5);
  for (const QVariantList& r : rows.rows) EXPECT_EQ(r[rows.columnIndex(u"已生成"_qs)].toInt(), 1);
}

TEST_P(DiscountImportTest, ABadRowNamesItselfAndStagesNothing) {
  addCustomer(u"甲"_qs);
  struct Case {
    QVariantList badRow;
    QString says;
  };
  // The bad row is the second data row; with the header as row 1 it is row 3, which each refusal
  // names first.
  for (const Case& c : QList<Case>{{{u"乙"_qs, u"三成"_qs, 0, 0, u"乙"_qs}, u"优惠比例“三成”"_qs},
                                   {{u"乙"_qs, 3, 0, 0, u"乙"_qs}, u"优惠比例“3”应当是0到1之间的小数"_qs},
                                   {{u"乙"_qs, 0, -60, 0, u"乙"_qs}, u"优惠金额“-60”"_qs},
                                   {{u"乙"_qs, 0, 0, u"40元"_qs, u"乙"_qs}, u"减免金额“40元”"_qs},
                                   {{u"乙"_qs, 0, 0, 0, u"甲"_qs}, u"联系地址“甲”在文件中重复出现"_qs}}) {
    SCOPED_TRACE(c.says.toStdString());
    const DiscountStaging staged = stage({{u"甲"_qs, 0.03, 60, 40, u"甲"_qs}, c.badRow});
    EXPECT_TRUE(staged.refusal.startsWith(u"第3行："_qs)) << staged.refusal.toStdString();
    EXPECT_TRUE(staged.refusal.contains(c.says)) << staged.refusal.toStdString();
    // A refusal stages none of the file, not even the valid first row.
    EXPECT_EQ(stagedDiscounts(db(), kOperator).rowCount(), 0);
  }

  // Reading ends at the first row without an address.
  EXPECT_EQ(stage({{u"甲"_qs, 0, 1, 0, u"甲"_qs}, {u"乙"_qs, 0, 1, 0, u"乙"_qs}, {u"空"_qs, 0, 1, 0, u""_qs},
                   {u"丙"_qs, 0, 1, 0, u"丙"_qs}})
                .staged,
            2);
  // A second workbook naming an address still waiting is refused whole.
  const DiscountStaging twice = stage({{u"丙"_qs, 0, 1, 0, u"丙"_qs}, {u"甲"_qs, 0, 2, 0, u"甲"_qs}});
  // 甲 is still waiting from the previous stage, so the second data row (row 3) is refused and the
  // count stays at 2. 丙 was never staged, because reading stopped at the empty address.
  EXPECT_TRUE(twice.refusal.startsWith(u"第3行："_qs)) << twice.refusal.toStdString();
  EXPECT_EQ(stagedDiscounts(db(), kOperator).rowCount(), 2);
  // Without a current year nothing is read at all.
  EXPECT_EQ(stageDiscountWorkbook(db(), u"/nonexistent.xlsx"_qs, kOperator, QString()).refusal,
            u"当前年度未设置，不能导入数据"_qs);
}

TEST_P(DiscountImportTest, UnknownAddressesAreListedAndNothingIsApplied) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000", "2000");
  // The address containing a quote mark must come back unchanged in the unknown list, with its
  // workbook row 3.
  ASSERT_TRUE(stage({{u"甲"_qs, 0, 60, 0, u"甲"_qs}, {u"某"_qs, 0, 60, 0, u"某'地址"_qs}}).refusal.isEmpty());
  // Another operator's rows are not this operator's concern.
  db().exec(u"insert into 优惠减免临时表 (联系地址,操作人,减免年度,优惠金额,减免金额,已生成) values ('别处','他人','2025',1,1,0)"_qs);
  // Only this operator's staged rows are checked, so 别处 is not reported as unknown.
  const QStringList before = moneyTables();

  const DiscountApplication out = apply();
  EXPECT_EQ(out.kind, DiscountApplication::Kind::UnknownAddresses);
  EXPECT_EQ(out.message, u"以下数据的联系地址不存在"_qs);
  ASSERT_EQ(out.unknown.rowCount(), 1);
  EXPECT_EQ(out.unknown.rows[0][out.unknown.columnIndex(u"联系地址"_qs)].toString(), u"某'地址"_qs);
  EXPECT_EQ(out.unknown.rows[0][out.unknown.columnIndex(u"EXCEL编号"_qs)].toInt(), 3);
  // Refusing for unknown addresses writes no money and marks no row, so the staged rows stay open
  // for correction.
  EXPECT_EQ(moneyTables(), before);
  EXPECT_EQ(db().scalar(u"select count(*) from 优惠减免临时表 where 已生成=1"_qs).toLongLong(), 0);

  // Clearing removes only this operator's rows; the other operator's row remains, hence a total of
  // 1.
  clearStagedDiscounts(db(), kOperator);
  EXPECT_EQ(stagedDiscounts(db(), kOperator).rowCount(), 0);
  EXPECT_EQ(db().scalar(u"select count(*) from 优惠减免临时表"_qs).toLongLong(), 1);
}

HC_ON_BOTH_ENGINES(DiscountImportTest);

}  // namespace
}  // namespace hc
