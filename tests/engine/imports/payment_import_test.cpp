/*
 * Tests for the payment import, which takes a bank workbook through two steps: staging reads it
 * into 收费临时表 for one operator, and applying books those rows into 交费明细表, lowers 欠费明细表 and updates
 * 客户资料. The fixture builds customers and items and records each item in fees_, so expectBooksAddUp
 * can check the ledgers against one another afterwards. state() snapshots all four tables, so a
 * refused, failed or crashed apply can be shown to have written nothing. Each test stages first
 * and then applies, and checks the outcome's kind: Applied, Refused, Doubtful, Nothing or Failed.
 */
#include "engine/imports/payment_import.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/crashing_child.h"
#include "support/fixtures.h"
#include "support/payment_workbook.h"

namespace hc {
namespace {

// The session's current year and the default year of every item; items of other years are outside
// what the import pays.
const QString kYear = u"2025"_qs;

// Amounts are read from text. The tables hold raw values ten thousand times the amount, as the
// expected rows show: m("2000") is stored as 20000000.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Both staging and applying take the operator and the current year from this session, so each test
// picks who acts by name alone.
Session operatorSession(const QString& name) {
  Session s;
  s.yonghuming = name;
  s.dangqian_niandu = kYear;
  return s;
}

// One workbook row: 客户姓名, 交费金额, 交费日期, 客户地区, 收费备注, 费用名称,
// 操作员, 发票号, 联系地址, 小区名称, 大楼名称, 客户类型.
QVariantList row(const QString& address, const QString& fee, const QVariant& amount,
                 const QString& date = u"2025-11-02"_qs, const QString& invoice = {}) {
  // The amount is a QVariant so tests can put in text such as "abc" or "0.30", and the same date
  // in different formats, to exercise the import's parsing.
  return {u"户主"_qs, amount, date, u"城东"_qs, u"银行代收"_qs, fee, u"银行"_qs, invoice, address, u"幸福小区"_qs,
          u"1号楼"_qs, u"居民"_qs};
}

// Passed to every apply as today: a date of 2025-11-21 is allowed as tomorrow, 2025-11-22 is
// refused, and dates before 2024-01-01 are asked about.
const QDate kToday(2025, 11, 20);

class PaymentImportTest : public test::SchemaTest {
 protected:
  // Stop early if the base fixture skipped or failed. Both operators get every right, so tests can
  // switch between them and stage separately.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
    addOperatorWithEveryRight(u"张"_qs);
    addOperatorWithEveryRight(u"李"_qs);
  }

  // A new customer owes both flags ('是') and has paid 0. Its area of 80 is copied into each
  // payment row as 800000.
  void addCustomer(const QString& address) {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,已缴费用,供热面积,供热标准,优惠比例,优惠金额) "
              "values (:a,'户主','是','是',0,:area,:std,0,0)"_qs,
              {{u"a"_qs, address}, {u"area"_qs, m("80").toVariant()}, {u"std"_qs, m("25").toVariant()}});
  }
  // The fee and the amount owed start out equal, with no discounts or late fee, so the owed sum is
  // simply the fee less what is paid.
  void addItem(const QString& address, const QString& fee, const char* amount, const QString& year = kYear) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,滞纳金) "
              "values (:a,:y,:f,:x,:x,0,0,0)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"x"_qs, m(amount).toVariant()}});
    // Recorded so that expectBooksAddUp can check this item, even after a full payment has deleted
    // its row.
    fees_.append({address, fee, year, m(amount)});
  }
  // Written into the test database's folder. Its file name comes back later as bookedBefore's
  // fileName.
  QString workbook(const QList<QVariantList>& rows, const QString& name = u"收费.xlsx"_qs) {
    return test::writePaymentWorkbook(testDatabase().folder() + u'/' + name, rows);
  }
  PaymentStaging stage(const QList<QVariantList>& rows, const QString& op = u"张"_qs) {
    return stagePaymentWorkbook(db(), workbook(rows), operatorSession(op));
  }
  PaymentStaging stageFile(const QString& path, const QString& op = u"张"_qs) {
    return stagePaymentWorkbook(db(), path, operatorSession(op));
  }
  PaymentImportOutcome apply(const QString& op = u"张"_qs, const PaymentConfirmations& confirmed = {}) {
    return applyStagedPayments(db(), operatorSession(op), {}, confirmed, kToday);
  }
  // Sums over every year, so 丙's 2024 item would count too. Tests call it only where there is a
  // single item.
  Money owed(const QString& address, const QString& fee) {
    return Money::fromRaw(db().scalar(u"select coalesce(sum(欠费金额),0) from 欠费明细表 where 联系地址=:a and 费用名称=:f"_qs,
                                      {{u"a"_qs, address}, {u"f"_qs, fee}})
                              .toLongLong());
  }
  // "row reason" of each listed row, in workbook order.
  static QStringList listedRows(const ResultTable& t) {
    // One "EXCEL编号 reason" string per row, in the order the outcome lists them.
    QStringList out;
    for (const QVariantList& r : t.rows)
      out.append(r[t.columnIndex(u"EXCEL编号"_qs)].toString() + u' ' + r[t.columnIndex(u"错误原因"_qs)].toString());
    return out;
  }

  // Each row becomes its cells joined by '|', so whole tables compare as string lists.
  QStringList tableText(Database& d, const QString& sql) {
    QStringList out;
    for (const QVariantList& r : d.select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }
  // Includes the staging table's 已生成 flag, so equality also proves no staged row was marked
  // applied.
  QStringList state(Database& d) {
    return tableText(d, u"select * from 交费明细表 order by 编号"_qs) + tableText(d, u"select * from 欠费明细表 order by 编号"_qs) +
           tableText(d, u"select * from 客户资料 order by Id"_qs) +
           tableText(d, u"select 操作人,excel编号,已生成 from 收费临时表 order by 操作人,excel编号"_qs);
  }
  // Gives "paid/是否欠费/是否欠开户费/最后缴纳日期". rows[0] expects the address to exist.
  QString customer(const QString& address) {
    const ResultTable t = db().select(u"select 已缴费用,是否欠费,是否欠开户费,最后缴纳日期 from 客户资料 where 联系地址=:a"_qs,
                                      {{u"a"_qs, address}});
    return Money::fromRaw(t.rows[0][0].toLongLong()).toString() + u'/' + t.rows[0][1].toString() + u'/' +
           t.rows[0][2].toString() + u'/' + t.rows[0][3].toString();
  }

  // Every item's fee less its payments is what it still owes (0 once gone),
  // and every customer's paid total is its payments of the year.
  void expectBooksAddUp() {
    // Example: 甲's 2000 heating fee paid 2000 must owe 0; its item row is gone by then, and the
    // coalesce turns that into 0.
    for (const auto& [address, fee, year, amount] : fees_) {
      const QVariantMap k{{u"a"_qs, address}, {u"f"_qs, fee}, {u"y"_qs, year}};
      const Money paid = Money::fromRaw(
          db().scalar(u"select coalesce(sum(交费金额),0) from 交费明细表 where 联系地址=:a and 费用名称=:f and 交费年度=:y"_qs, k)
              .toLongLong());
      const Money owed = Money::fromRaw(
          db().scalar(u"select coalesce(sum(欠费金额),0) from 欠费明细表 where 联系地址=:a and 费用名称=:f and 交费年度=:y"_qs, k)
              .toLongLong());
      EXPECT_EQ(amount - paid, owed) << address.toStdString() << fee.toStdString();
    }
    // Counts customers whose paid total differs from their payments of kYear; 0 means each one
    // matches.
    EXPECT_EQ(db().scalar(u"select count(*) from 客户资料 c where c.已缴费用<>(select coalesce(sum(p.交费金额),0) "
                          "from 交费明细表 p where p.联系地址=c.联系地址 and p.交费年度=:y)"_qs,
                          {{u"y"_qs, kYear}})
                  .toLongLong(),
              0);
  }

  struct Fee {
    QString address, fee, year;
    Money amount;
  };
  QList<Fee> fees_;
};

// 乙 pays 400 and then 600 on a 1000 item, so payment 43 records 600 still owed and payment 45
// records 0. 丙's 2024 item must stay untouched.
TEST_P(PaymentImportTest, PaysItemsInRowOrderLikeTheCounterAndOnlyOnce) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000");
  addItem(u"甲"_qs, u"开户费"_qs, "300");
  addCustomer(u"乙"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"丙"_qs);
  addItem(u"丙"_qs, u"停供费"_qs, "500");
  addItem(u"丙"_qs, u"供暖年费"_qs, "900", u"2024"_qs);  // another year's: never paid by the import
  addCustomer(u"丁"_qs);  // heating settled, opening fee still open: still owing
  addItem(u"丁"_qs, u"供暖年费"_qs, "100");
  addItem(u"丁"_qs, u"开户费"_qs, "50");
  // An existing payment with 流水号2 41 makes the new serials start at 42; 流水号 is the same number
  // padded to seven digits.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,交费金额,流水号,流水号2) values ('旧','2024',1,'0000041',41)"_qs);

  // Three date formats, all expected back as ISO dates.
  const PaymentStaging staged = stage({row(u"甲"_qs, u"供暖年费"_qs, 2000, u"2025/11/2"_qs),
                                       row(u"乙"_qs, u"供暖年费"_qs, 400, u"2025年11月3日"_qs),
                                       row(u"甲"_qs, u"开户费"_qs, 300, u"2025-11-01"_qs),
                                       row(u"乙"_qs, u"供暖年费"_qs, 600, u"2025-11-04"_qs),
                                       row(u"丙"_qs, u"停供费"_qs, 200),
                                       row(u"丁"_qs, u"供暖年费"_qs, 100)});
  ASSERT_TRUE(staged.refusal.isEmpty()) << staged.refusal.toStdString();
  ASSERT_EQ(staged.staged, 6);

  const PaymentImportOutcome done = apply();
  ASSERT_EQ(done.kind, PaymentImportOutcome::Kind::Applied) << done.message.toStdString();
  EXPECT_EQ(done.applied, 6);

  // Serial numbers after the largest, in workbook order; dates ISO; the logged-in operator.
  EXPECT_EQ(tableText(db(), u"select 流水号,流水号2,联系地址,费用名称,交费金额,欠费金额,交费日期,操作员,交费年度,费用金额,供热面积 "
                            "from 交费明细表 where 流水号2>41 order by 流水号2"_qs),
            (QStringList{u"0000042|42|甲|供暖年费|20000000|0|2025-11-02|张|2025|20000000|800000"_qs,
                         u"0000043|43|乙|供暖年费|4000000|6000000|2025-11-03|张|2025|10000000|800000"_qs,
                         u"0000044|44|甲|开户费|3000000|0|2025-11-01|张|2025|3000000|800000"_qs,
                         u"0000045|45|乙|供暖年费|6000000|0|2025-11-04|张|2025|10000000|800000"_qs,
                         u"0000046|46|丙|停供费|2000000|3000000|2025-11-02|张|2025|5000000|800000"_qs,
                         u"0000047|47|丁|供暖年费|1000000|0|2025-11-02|张|2025|1000000|800000"_qs}));
  // 乙 has no opening-fee item, so its 是否欠开户费 stays 是. 丁 and 丙 still owe something, so 是否欠费 stays
  // 是.
  for (const auto& [address, expected] : QList<std::pair<QString, QString>>{{u"甲"_qs, u"2300/否/否/2025-11-02"_qs},
                                                                           {u"乙"_qs, u"1000/否/是/2025-11-04"_qs},
                                                                           {u"丙"_qs, u"200/是/是/2025-11-02"_qs},
                                                                           {u"丁"_qs, u"100/是/是/2025-11-02"_qs}})
    EXPECT_EQ(customer(address), expected) << address.toStdString();
  // Fully paid items are deleted. Left are 丙's partly paid 停供费 (500−200) and 丁's untouched opening
  // fee.
  EXPECT_EQ(tableText(db(), u"select 联系地址,费用名称,欠费金额 from 欠费明细表 where 交费年度='2025' order by 编号"_qs),
            (QStringList{u"丙|停供费|3000000"_qs, u"丁|开户费|500000"_qs}));
  expectBooksAddUp();

  // A second apply finds all six rows already applied. It reports Nothing and leaves every table
  // as it was.
  const QStringList after = state(db());
  const PaymentImportOutcome again = apply();
  EXPECT_EQ(again.kind, PaymentImportOutcome::Kind::Nothing);
  EXPECT_EQ(again.alreadyApplied, 6);
  EXPECT_EQ(state(db()), after);
}

// Workbook rows are numbered from 2. Row 3 is refused because, together with row 2, it pays 110 on
// an item owing 100. Row 10's date falls on a day recorded in 每日结账记录. Every row is staged; the
// refusals come only at apply.
TEST_P(PaymentImportTest, EveryRefusedRowIsListedWithItsRowAndNothingIsApplied) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "100");
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-11-01')"_qs);
  ASSERT_EQ(stage({row(u"乙"_qs, u"供暖年费"_qs, 60),                        // 2: fine alone
                   row(u"乙"_qs, u"供暖年费"_qs, 50),                        // 3: 110 on an item owing 100
                   row(u"无此户"_qs, u"供暖年费"_qs, 10),                    // 4
                   row(u"甲"_qs, u"物业费"_qs, 10),                          // 5
                   row(u"甲"_qs, u"供暖年费"_qs, u"abc"_qs),                 // 6
                   row(u"甲"_qs, u"供暖年费"_qs, 10, u"明天"_qs),            // 7
                   row(u"甲"_qs, u"停供费"_qs, 10),                          // 8
                   row(u"甲"_qs, u"供暖年费"_qs, -5),                        // 9
                   row(u"甲"_qs, u"供暖年费"_qs, 1, u"2025-11-01"_qs)})      // 10
                .staged,
            9);
  const QStringList before = state(db());

  const PaymentImportOutcome out = apply();
  EXPECT_EQ(out.kind, PaymentImportOutcome::Kind::Refused);
  // When address errors exist, the outcome carries the address heading; fee-name errors and other
  // errors come in separate tables.
  EXPECT_EQ(out.message, u"以下数据的联系地址不存在"_qs);
  auto listed = [](const ResultTable& t, bool withReason) {
    QStringList lines;
    for (const QVariantList& r : t.rows)
      lines.append(r[t.columnIndex(u"EXCEL编号"_qs)].toString() +
                   (withReason ? u':' + r[t.columnIndex(u"错误原因"_qs)].toString() : QString()));
    return lines;
  };
  EXPECT_EQ(listed(out.addressErrors, false), QStringList{u"4"_qs});
  EXPECT_EQ(listed(out.feeNameErrors, false), QStringList{u"5"_qs});
  EXPECT_EQ(listed(out.otherErrors, true),
            (QStringList{u"3:交费金额超过欠费金额"_qs, u"6:交费金额“abc”不是大于0的金额"_qs, u"7:交费日期“明天”不是日期"_qs,
                         u"8:没有找到对应的欠费数据"_qs, u"9:交费金额“-5”不是大于0的金额"_qs,
                         u"10:交费日期已经结账完毕，不能收费了"_qs}));
  // Rows refused for their address still carry the current year.
  EXPECT_EQ(out.addressErrors.rows[0][out.addressErrors.columnIndex(u"交费年度"_qs)].toString(), kYear);
  EXPECT_EQ(state(db()), before);
}

TEST_P(PaymentImportTest, OperatorsStageAndApplyOnlyTheirOwnRows) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 100)}, u"张"_qs).staged, 1);
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 30), row(u"无此户"_qs, u"供暖年费"_qs, 1)}, u"李"_qs).staged, 2);
  // 李 must clear or apply before staging again; his rows would mix.
  EXPECT_FALSE(stage({row(u"甲"_qs, u"供暖年费"_qs, 1)}, u"李"_qs).refusal.isEmpty());

  ASSERT_EQ(apply(u"张"_qs).kind, PaymentImportOutcome::Kind::Applied);
  EXPECT_EQ(tableText(db(), u"select 操作员,交费金额 from 交费明细表"_qs), QStringList{u"张|1000000"_qs});
  // 李 is refused because of his 无此户 row, and his two rows stay staged. Clearing 张's rows removes
  // just his one row.
  EXPECT_EQ(apply(u"李"_qs).kind, PaymentImportOutcome::Kind::Refused);
  EXPECT_EQ(stagedPayments(db(), u"李"_qs).rowCount(), 2);
  EXPECT_EQ(clearStagedPayments(db(), u"张"_qs), 1);
  EXPECT_EQ(stagedPayments(db(), u"李"_qs).rowCount(), 2);
}

// With the stored right off, apply refuses with the charging-right message. With the year cleared,
// both steps refuse.
TEST_P(PaymentImportTest, RefusedWithoutTheChargingRightOrACurrentYear) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 100)}).staged, 1);
  const QStringList before = state(db());
  setStoredRight(u"张"_qs, 2, 1, false);
  EXPECT_EQ(applyStagedPayments(db(), operatorSession(u"张"_qs)).message, u"您没有收费的权限，不能导入收费记录"_qs);
  setStoredRight(u"张"_qs, 2, 1, true);
  Session noYear = operatorSession(u"张"_qs);
  noYear.dangqian_niandu.clear();
  EXPECT_EQ(applyStagedPayments(db(), noYear).message, u"当前年度未设置，不能导入数据"_qs);
  // The file does not exist, yet the refusal is about the year, so the year is checked before the
  // workbook is read.
  EXPECT_EQ(stagePaymentWorkbook(db(), u"/nonexistent.xlsx"_qs, noYear).refusal, u"当前年度未设置，不能导入数据"_qs);
  EXPECT_EQ(state(db()), before);
}

// Both rows share invoice F-1, and a unique index makes the second insert fail. The whole apply
// must roll back, staging flags included, so the same rows apply once the index is dropped.
TEST_P(PaymentImportTest, AFailingWriteRollsEverythingBackAndTheRowsWaitForASecondTry) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "1000");
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 100, u"2025-11-02"_qs, u"F-1"_qs),
                   row(u"乙"_qs, u"供暖年费"_qs, 100, u"2025-11-02"_qs, u"F-1"_qs)})
                .staged,
            2);
  // The second payment row breaks a rule the database keeps.
  db().exec(u"create unique index 测试_发票号 on 交费明细表 (发票号)"_qs);
  const QStringList before = state(db());
  // The first flag confirms invoice-number doubts and the second confirms date doubts, as the date
  // and invoice tests show.
  const PaymentConfirmations sameInvoice{true, false};
  const PaymentImportOutcome failed = apply(u"张"_qs, sameInvoice);
  EXPECT_EQ(failed.kind, PaymentImportOutcome::Kind::Failed);
  EXPECT_TRUE(failed.message.startsWith(u"导入失败，请重新导入："_qs)) << failed.message.toStdString();
  EXPECT_EQ(state(db()), before);

  db().exec(u"drop index 测试_发票号"_qs);
  ASSERT_EQ(apply(u"张"_qs, sameInvoice).kind, PaymentImportOutcome::Kind::Applied);
  expectBooksAddUp();
}

// A child applies and ends right after its n-th statement, for every n up to
// the one where it finishes: the books hold exactly the state before or after.
TEST_P(PaymentImportTest, CrashAtAnyStatementLeavesTheStateBeforeOrAfter) {
  // 甲 pays 400 of 1000 on heating and the full 100 opening fee, ending at "500/是/否".
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addItem(u"甲"_qs, u"开户费"_qs, "100");
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 400), row(u"甲"_qs, u"开户费"_qs, 100)}).staged, 2);
  const QStringList before = state(db());

  int crashesBefore = 0;
  // Each pass lets a child run the apply and end after its n-th statement. The pass ends at the
  // first n where both payments are found.
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "the import never finished";
    const int code = test::runInCrashingChild(testDatabase(), n, [&](Database& child) {
      return applyStagedPayments(child, operatorSession(u"张"_qs)).kind == PaymentImportOutcome::Kind::Applied;
    });
    // Exit code 0 means the child finished; kFaultExitCode means it was cut off after statement n.
    ASSERT_TRUE(code == 0 || code == Database::kFaultExitCode) << "statement " << n << " exit " << code;
    auto reopened = testDatabase().connect();
    const QStringList now = state(*reopened);
    const bool applied = reopened->scalar(u"select count(*) from 交费明细表"_qs).toLongLong() == 2;
    // Closed before the next child opens the database.
    reopened.reset();
    if (!applied) {
      EXPECT_EQ(now, before) << "statement " << n;
      ++crashesBefore;
      continue;
    }
    // More than three cut-off points must have shown the unchanged state, or too few statements
    // were tested.
    EXPECT_GT(crashesBefore, 3);
    break;
  }
  expectBooksAddUp();
  EXPECT_EQ(customer(u"甲"_qs), u"500/是/否/2025-11-02"_qs);
}

// The workbook a spreadsheet program wrote: dates in three cell formats, a
// quote in an address, a fee name outside the three (listed, still staged).
TEST_P(PaymentImportTest, ReadsTheSpreadsheetProgramsWorkbook) {
  // The same three rows come from both file formats. Each file's rows are cleared before the next
  // is staged.
  for (const QString& file : {u"payments.xlsx"_qs, u"payments.xls"_qs}) {
    SCOPED_TRACE(file.toStdString());
    const PaymentStaging staged = stagePaymentWorkbook(
        db(), QStringLiteral(HEATCHARGE_FIXTURE_DIR) + u"/workbooks/"_qs + file, operatorSession(u"张"_qs));
    ASSERT_TRUE(staged.refusal.isEmpty()) << staged.refusal.toStdString();
    EXPECT_EQ(staged.staged, 3);
    // Row 4's fee name is outside the three. It is reported but still staged.
    EXPECT_EQ(staged.unknownFeeRows, QList<int>{4});
    EXPECT_EQ(tableText(db(), u"select excel编号,交费金额,交费日期,联系地址,发票号,读取错误 from 收费临时表 order by excel编号"_qs),
              (QStringList{u"2|25800000|2024-11-15|幸福小区1号楼1单元101|0012345|"_qs,
                           u"3|3000|2024-11-16|幸福小区1号楼1单元102'|20241116|"_qs,
                           u"4|9805000|2024-11-17|阳光花园2号楼3单元502|A-77|"_qs}));
    clearStagedPayments(db(), u"张"_qs);
  }
}

// Part payments from a bank: the workbook read again, cleared and read again,
// or read by another operator, books once; another workbook with an identical
// row books every row.
TEST_P(PaymentImportTest, AWorkbookBooksOnceHoweverItComesBackAndAnotherBooksEveryRow) {
  // 0.30 + 980.50 = 980.80 is paid, leaving 2000 − 980.80 = 1019.20.
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000");
  const QList<QVariantList> morning{row(u"甲"_qs, u"供暖年费"_qs, u"0.30"_qs), row(u"甲"_qs, u"供暖年费"_qs, u"980.50"_qs)};
  const QString path = workbook(morning, u"上午.xlsx"_qs);
  ASSERT_TRUE(stageFile(path).bookedBefore.isEmpty());
  ASSERT_EQ(apply().kind, PaymentImportOutcome::Kind::Applied);
  EXPECT_EQ(owed(u"甲"_qs, u"供暖年费"_qs), m("1019.20"));
  const QStringList booked = state(db());

  struct Return {
    const char* how;
    bool clearFirst;
    QString op;
  };
  // All three ways of bringing the file back must report both rows as booked by 张 from 上午.xlsx,
  // show them as applied, and book nothing.
  for (const Return& r : {Return{"read again", false, u"张"_qs}, Return{"after 清空临时表", true, u"张"_qs},
                          Return{"by another operator", false, u"李"_qs}}) {
    SCOPED_TRACE(r.how);
    if (r.clearFirst) clearStagedPayments(db(), r.op);
    const PaymentStaging again = stageFile(path, r.op);
    ASSERT_TRUE(again.refusal.isEmpty()) << again.refusal.toStdString();
    ASSERT_EQ(again.bookedBefore.size(), 2);
    EXPECT_EQ(again.bookedBefore[0].operatorName, u"张"_qs);
    EXPECT_EQ(again.bookedBefore[1].fileName, u"上午.xlsx"_qs);
    const ResultTable grid = stagedPayments(db(), r.op);
    ASSERT_EQ(grid.rowCount(), 2);  // the earlier run's rows do not pile up
    EXPECT_EQ(grid.rows[0][grid.columnIndex(u"已生成"_qs)].toInt(), 1);
    EXPECT_EQ(grid.rows[0][grid.columnIndex(u"导入人"_qs)].toString(), u"张"_qs);
    EXPECT_FALSE(grid.rows[0][grid.columnIndex(u"导入时间"_qs)].toString().isEmpty());
    EXPECT_EQ(apply(r.op).kind, PaymentImportOutcome::Kind::Nothing);
  }
  // The register is what decides, not the operator's staged rows.
  EXPECT_EQ(owed(u"甲"_qs, u"供暖年费"_qs), m("1019.20"));
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toInt(), 2);

  // The afternoon's file repeats the morning's first row: a genuine second payment.
  clearStagedPayments(db(), u"李"_qs);
  const PaymentStaging afternoon =
      stageFile(workbook({row(u"甲"_qs, u"供暖年费"_qs, u"0.30"_qs), row(u"甲"_qs, u"供暖年费"_qs, 19)}, u"下午.xlsx"_qs));
  EXPECT_TRUE(afternoon.bookedBefore.isEmpty());
  const PaymentImportOutcome second = apply();
  ASSERT_EQ(second.kind, PaymentImportOutcome::Kind::Applied) << second.message.toStdString();
  EXPECT_EQ(second.applied, 2);
  // 0.30 + 19 = 19.30 more, so 1019.20 − 19.30 = 999.90 is still owed.
  EXPECT_EQ(owed(u"甲"_qs, u"供暖年费"_qs), m("1000.00") - m("0.10"));
  expectBooksAddUp();
}

// Two workstations staged the same workbook: the second to apply finds the
// rows in the register and books nothing.
TEST_P(PaymentImportTest, TheSameWorkbookStagedAtTwoWorkstationsBooksOnce) {
  // Both operators stage the same single row; only the first apply books 700, leaving 2000 − 700 =
  // 1300.
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000");
  const QString path = workbook({row(u"甲"_qs, u"供暖年费"_qs, 700)});
  ASSERT_EQ(stageFile(path, u"张"_qs).staged, 1);
  ASSERT_EQ(stageFile(path, u"李"_qs).staged, 1);
  ASSERT_EQ(apply(u"张"_qs).kind, PaymentImportOutcome::Kind::Applied);
  const PaymentImportOutcome late = apply(u"李"_qs);
  EXPECT_EQ(late.kind, PaymentImportOutcome::Kind::Nothing);
  EXPECT_EQ(late.bookedBefore, 1);
  EXPECT_EQ(owed(u"甲"_qs, u"供暖年费"_qs), m("1300"));
}

TEST_P(PaymentImportTest, DatesAfterTomorrowAreRefusedAndDatesLongPastAskedFirst) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000");
  // Today is 2025-11-20 in charge year 2025: old is before 2024-01-01.
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 1, u"2025-11-21"_qs),     // 2: tomorrow, as the counter allows
                   row(u"甲"_qs, u"供暖年费"_qs, 1, u"2025-11-22"_qs),     // 3: after tomorrow
                   row(u"甲"_qs, u"供暖年费"_qs, 1, u"2099-01-01"_qs)})    // 4
                .staged,
            3);
  // Rows 3 and 4 are refused, and row 2's tomorrow date is not listed.
  const PaymentImportOutcome future = apply();
  EXPECT_EQ(future.kind, PaymentImportOutcome::Kind::Refused);
  QStringList refused = listedRows(future.otherErrors);
  EXPECT_EQ(refused, (QStringList{u"3 交费日期晚于明天，不能收费"_qs, u"4 交费日期晚于明天，不能收费"_qs}));
  clearStagedPayments(db(), u"张"_qs);

  // Only row 3 falls before 2024-01-01. That makes it doubtful rather than refused, and nothing is
  // written until the dates are confirmed.
  ASSERT_EQ(stage({row(u"甲"_qs, u"供暖年费"_qs, 1, u"2024-01-01"_qs),     // 2: early in the year before: normal
                   row(u"甲"_qs, u"供暖年费"_qs, 1, u"2023-12-31"_qs),     // 3: old
                   row(u"甲"_qs, u"供暖年费"_qs, 1, u"2025-06-30"_qs)})    // 4: before the season starts: normal
                .staged,
            3);
  const QStringList before = state(db());
  const PaymentImportOutcome old = apply();
  ASSERT_EQ(old.kind, PaymentImportOutcome::Kind::Doubtful) << old.message.toStdString();
  EXPECT_EQ(listedRows(old.doubtful), QStringList{u"3 交费日期早于2024年1月1日"_qs});
  EXPECT_EQ(state(db()), before);
  // Confirming the invoice numbers does not confirm the dates.
  EXPECT_EQ(apply(u"张"_qs, {true, false}).kind, PaymentImportOutcome::Kind::Doubtful);
  const PaymentImportOutcome confirmed = apply(u"张"_qs, {false, true});
  ASSERT_EQ(confirmed.kind, PaymentImportOutcome::Kind::Applied) << confirmed.message.toStdString();
  EXPECT_EQ(confirmed.applied, 3);
  // Three payments of 1 leave the 2000 item owing, so both flags stay 是. The last payment date is
  // 2025-06-30, the latest of the three.
  EXPECT_EQ(customer(u"甲"_qs), u"3/是/是/2025-06-30"_qs);
}

// A-1 is already in the ledger (row 2). B-2 appears twice, so both rows 3 and 5 are listed. The
// two empty invoice numbers, rows 6 and 7, are not treated as repeats.
TEST_P(PaymentImportTest, InvoiceNumbersInTheLedgerOrTwiceInTheWorkbookAreListedBeforeBooking) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "2000");
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,交费金额,发票号,流水号2) values ('旧','2024',1,'A-1',1)"_qs);
  const auto paid = [](int amount, const QString& invoice) {
    return row(u"甲"_qs, u"供暖年费"_qs, amount, u"2025-11-02"_qs, invoice);
  };
  ASSERT_EQ(stage({paid(1, u"A-1"_qs), paid(2, u"B-2"_qs), paid(3, u"C-3"_qs), paid(4, u"B-2"_qs), paid(5, {}),
                   paid(6, {})})
                .staged,
            6);
  const QStringList before = state(db());
  const PaymentImportOutcome asked = apply();
  ASSERT_EQ(asked.kind, PaymentImportOutcome::Kind::Doubtful) << asked.message.toStdString();
  EXPECT_EQ(listedRows(asked.doubtful), (QStringList{u"2 发票号已经有收费记录"_qs, u"3 发票号在文件中重复出现"_qs,
                                                    u"5 发票号在文件中重复出现"_qs}));
  EXPECT_EQ(asked.doubtful.rows[0][asked.doubtful.columnIndex(u"确认类别"_qs)].toString(), u"发票号"_qs);
  EXPECT_EQ(state(db()), before);
  const PaymentImportOutcome confirmed = apply(u"张"_qs, {true, false});
  ASSERT_EQ(confirmed.kind, PaymentImportOutcome::Kind::Applied) << confirmed.message.toStdString();
  EXPECT_EQ(confirmed.applied, 6);
}

// Instantiates the parameterised tests above; engine() inside the fixture tells SQLite and
// PostgreSQL apart.
HC_ON_BOTH_ENGINES(PaymentImportTest);

}  // namespace
}  // namespace hc
