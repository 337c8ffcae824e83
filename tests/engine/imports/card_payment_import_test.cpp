/*
 * Tests the card-payment import. It stages a twelve-column payment workbook into a separate
 * scratch database, then books each row as a payment against the card's customer and that
 * customer's current-year heating-fee item. Applying checks rights, the closed-day record and
 * every row before writing anything. Bad values, unknown or shared cards, a missing item or an
 * overpayment refuse the whole batch, while repeated invoice numbers only ask for confirmation. A
 * register that outlives the scratch table remembers booked workbooks, so clearing the scratch
 * table and staging the same file books nothing, and a failing write rolls everything back.
 */
#include "engine/imports/card_payment_import.h"

#include <gtest/gtest.h>

#include "engine/charging/charging_desk.h"
#include "engine/core/schema_install.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kYear = u"2025"_qs;
// Fixed apply date: the expected payment dates and last-payment dates are this day, and the
// closed-day test closes it.
const QDate kToday(2025, 11, 20);

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

Session operatorSession() {
  Session s;
  s.yonghuming = u"张"_qs;
  s.dangqian_niandu = kYear;
  return s;
}

// One workbook row: 用户编码, 用户名称, 联系地址, 收费面积, 单价, 应收金额,
// 协议增加, 计量退减, 减免金额, 实收金额, 发票号码, 发票张数.
QStringList row(const QString& card, const QString& received, const QString& surcharge = {},
                const QString& refund = {}, const QString& reduction = {}) {
  // Only the card, the received amount, the surcharge, the refund and the reduction vary. The
  // invoice number is built from the card and the received amount, so rows differ in invoice
  // unless a test overwrites column 10.
  return {card,      u"户主"_qs + card, u"表上地址"_qs, u"80"_qs,         u"25"_qs, u"2000"_qs,
          surcharge, refund,            reduction,      received,         u"F-"_qs + card + u'-' + received, u"1"_qs};
}

class CardPaymentImportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
    addOperatorWithEveryRight(u"张"_qs);
    // The scratch database is its own file in the test folder, kept apart from the main database
    // the books live in.
    ConnectionSettings settings;
    settings.file = testDatabase().folder() + u"/temp.db"_qs;
    scratch_ = Database::open(settings);
    installScratchSchema(*scratch_, u"9"_qs);
  }
  void addCustomer(const QString& address, const QString& card) {
    // Each customer is owing, has paid nothing, and carries a 2000 heating fee (raw 20000000),
    // which its payments report as their fee amount.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,手工编码,是否欠费,已缴费用,供热面积,供热标准,热费金额,优惠比例,优惠金额,"
              "客户地区,小区名称,大楼名称,客户类型) values (:a,'户主',:k,'是',0,800000,250000,20000000,0,0,'城东','幸福小区','1号楼','居民')"_qs,
              {{u"a"_qs, address}, {u"k"_qs, card}});
  }
  void addItem(const QString& address, const QString& fee, const char* amount) {
    // The same amount is bound as both fee and arrears, so every item starts fully owed.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values (:a,:y,:f,:x,:x)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, kYear}, {u"f"_qs, fee}, {u"x"_qs, m(amount).toVariant()}});
  }
  CardStaging stage(const QList<QStringList>& rows) { return stageFile(write(rows)); }
  CardStaging stageFile(const QString& path) { return stageCardWorkbook(db(), *scratch_, path, operatorSession()); }
  QString write(const QList<QStringList>& rows) {
    const QString path = testDatabase().folder() + u"/卡号.xlsx"_qs;
    QList<WorkbookColumn> columns;
    for (const char16_t* h : {u"用户编码", u"用户名称", u"联系地址", u"收费面积", u"单价", u"应收金额", u"协议增加",
                              u"计量退减", u"减免金额", u"实收金额", u"发票号码", u"发票张数"})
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
  CardImportOutcome apply(const Session& s = operatorSession(), bool invoicesConfirmed = false) {
    // invoicesConfirmed stays false unless a test has answered the repeated-invoice question.
    return applyCardPayments(db(), *scratch_, s, kToday, {}, invoicesConfirmed);
  }

  QStringList tableText(Database& d, const QString& sql) {
    QStringList out;
    for (const QVariantList& r : d.select(sql).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      out.append(cells.join(u'|'));
    }
    return out;
  }
  // Snapshot of payments, items and customers, the tables an apply writes; used to show that a
  // refused or failed apply changed nothing.
  QStringList books() {
    return tableText(db(), u"select * from 交费明细表 order by 编号"_qs) +
           tableText(db(), u"select * from 欠费明细表 order by 编号"_qs) +
           tableText(db(), u"select * from 客户资料 order by Id"_qs);
  }

  std::unique_ptr<Database> scratch_;
};

TEST_P(CardPaymentImportTest, SettlesOrLowersTheHeatingItemAndTheBooksAddUp) {
  addCustomer(u"甲"_qs, u"K1"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs, u"K2"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"丙"_qs, u"K3"_qs);  // heating settled, opening fee still open: still owing
  addItem(u"丙"_qs, u"供暖年费"_qs, "1000");
  addItem(u"丙"_qs, u"开户费"_qs, "100");
  addCustomer(u"丁"_qs, u"K4"_qs);
  addItem(u"丁"_qs, u"供暖年费"_qs, "1000");
  // A payment numbered 41 already exists, so new serial numbers continue at 42 and are padded to
  // seven digits.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,交费金额,流水号,流水号2) values ('旧','2024',1,'0000041',41)"_qs);

  ASSERT_EQ(stage({row(u"K1"_qs, u"1020"_qs, u"100"_qs, u"50"_qs, u"30"_qs),  // exactly A + G − H − I
                   row(u"K2"_qs, u"999.99"_qs),                               // one cent less
                   row(u"K4"_qs, u"400"_qs),
                   row(u"K3"_qs, u"1000"_qs),
                   row(u"K4"_qs, u"600"_qs)})
                .staged,
            5);
  const CardImportOutcome done = apply();
  ASSERT_EQ(done.kind, CardImportOutcome::Kind::Applied) << done.message.toStdString();
  EXPECT_EQ(done.applied, 5);

  // Rows book in file order, so 丁's 400 comes before 丙. 丁's first payment leaves 600 (raw 6000000)
  // and the second clears it; 乙's 999.99 leaves one cent, raw 100.
  EXPECT_EQ(tableText(db(), u"select 流水号,联系地址,客户姓名,交费金额,欠费金额,交费日期,操作员,费用名称,费用金额,协议增加,计量退减,"
                            "减免金额,发票号,客户地区 from 交费明细表 where 流水号2>41 order by 流水号2"_qs),
            (QStringList{u"0000042|甲|户主K1|10200000|0|2025-11-20|张|供暖年费|20000000|1000000|500000|300000|F-K1-1020|城东"_qs,
                         u"0000043|乙|户主K2|9999900|100|2025-11-20|张|供暖年费|20000000|0|0|0|F-K2-999.99|城东"_qs,
                         u"0000044|丁|户主K4|4000000|6000000|2025-11-20|张|供暖年费|20000000|0|0|0|F-K4-400|城东"_qs,
                         u"0000045|丙|户主K3|10000000|0|2025-11-20|张|供暖年费|20000000|0|0|0|F-K3-1000|城东"_qs,
                         u"0000046|丁|户主K4|6000000|0|2025-11-20|张|供暖年费|20000000|0|0|0|F-K4-600|城东"_qs}));
  // Settled heating items are deleted: only 乙's cent and 丙's opening fee remain.
  EXPECT_EQ(tableText(db(), u"select 联系地址,费用名称,欠费金额 from 欠费明细表 order by 编号"_qs),
            (QStringList{u"乙|供暖年费|100"_qs, u"丙|开户费|1000000"_qs}));
  // 已缴费用 sums the received amounts (丁: 400 + 600 = 1000), and 是否欠费 stays 是 while any item is open,
  // as for 乙 and 丙.
  EXPECT_EQ(tableText(db(), u"select 联系地址,是否欠费,已缴费用,最后缴纳日期 from 客户资料 order by Id"_qs),
            (QStringList{u"甲|否|10200000|2025-11-20"_qs, u"乙|是|9999900|2025-11-20"_qs, u"丙|是|10000000|2025-11-20"_qs,
                         u"丁|否|10000000|2025-11-20"_qs}));
  // What each item owed, less what its payments took off (J − G + H + I), is what it owes now.
  EXPECT_EQ(tableText(db(), u"select c.联系地址 from 客户资料 c where 10000000 - (select coalesce(sum(p.交费金额-p.协议增加+p.计量退减+"
                            "p.减免金额),0) from 交费明细表 p where p.联系地址=c.联系地址 and p.交费年度='2025') <> "
                            "(select coalesce(sum(i.欠费金额),0) from 欠费明细表 i where i.联系地址=c.联系地址 and i.费用名称='供暖年费')"_qs),
            QStringList{});

  // For 甲, 1020 − 100 + 50 + 30 = 1000 came off, leaving 0 of 1000, which the query above confirms
  // for every customer.
  const QStringList after = books();
  // The staged rows are marked, so a second apply books nothing.
  EXPECT_EQ(apply().kind, CardImportOutcome::Kind::Nothing);
  EXPECT_EQ(books(), after);
}

TEST_P(CardPaymentImportTest, TheSameWorkbookInANewOpeningBooksNothingAndARepeatedInvoiceIsAskedFirst) {
  addCustomer(u"甲"_qs, u"K1"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs, u"K2"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "1000");
  const QString path = write({row(u"K1"_qs, u"300"_qs), row(u"K2"_qs, u"200"_qs)});
  ASSERT_EQ(stageFile(path).staged, 2);
  ASSERT_EQ(apply().kind, CardImportOutcome::Kind::Applied);
  const QStringList after = books();

  // The window is opened again: its scratch table starts empty, the register remembers.
  clearCardScratch(*scratch_);
  const CardStaging again = stageFile(path);
  // The register recognises the file and reports both rows as booked before, even though the
  // scratch table was emptied.
  EXPECT_EQ(again.bookedBefore.size(), 2);
  EXPECT_EQ(apply().kind, CardImportOutcome::Kind::Nothing);
  EXPECT_EQ(books(), after);

  // Another workbook: a row whose invoice number the ledger has, and one twice in the file.
  clearCardScratch(*scratch_);
  // Row 2 reuses the invoice booked by 甲's 300 payment; rows 3 and 4 share X-9 with each other.
  QStringList repeated = row(u"K2"_qs, u"50"_qs);
  repeated[10] = u"F-K1-300"_qs;
  QStringList twice = row(u"K1"_qs, u"10"_qs);
  twice[10] = u"X-9"_qs;
  ASSERT_EQ(stage({repeated, twice, twice}).staged, 3);
  // Without confirmation the batch stops as doubtful: all three rows stay unapplied and the books
  // are unchanged.
  const CardImportOutcome asked = apply();
  ASSERT_EQ(asked.kind, CardImportOutcome::Kind::Doubtful) << asked.message.toStdString();
  EXPECT_EQ(tableText(*scratch_, u"select count(*) from 青澜汇岩热力导入数据临时表 where 已生成=0"_qs), QStringList{u"3"_qs});
  QStringList listed;
  // The first column of each listed row carries the workbook row number, as the expected 2, 3 and
  // 4 show.
  for (const QVariantList& r : asked.doubtful.rows)
    listed.append(r[0].toString() + u' ' + r[asked.doubtful.columnIndex(u"错误原因"_qs)].toString());
  EXPECT_EQ(listed, (QStringList{u"2 发票号已经有收费记录"_qs, u"3 发票号在文件中重复出现"_qs, u"4 发票号在文件中重复出现"_qs}));
  EXPECT_EQ(books(), after);
  // Repeating the call with invoicesConfirmed set books all three rows.
  const CardImportOutcome confirmed = applyCardPayments(db(), *scratch_, operatorSession(), kToday, {}, true);
  EXPECT_EQ(confirmed.kind, CardImportOutcome::Kind::Applied) << confirmed.message.toStdString();
  EXPECT_EQ(confirmed.applied, 3);
}

TEST_P(CardPaymentImportTest, WhatTheRowsTookOffBeyondThePaymentStaysWhenTheCounterRecomputesTheItem) {
  addCustomer(u"甲"_qs, u"K1"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs, u"K2"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "1000");
  // 甲: 500 received, 100 surcharge, 50 refund, 30 reduction: the item owes 1000 − 480.
  ASSERT_EQ(stage({row(u"K1"_qs, u"500"_qs, u"100"_qs, u"50"_qs, u"30"_qs), row(u"K2"_qs, u"400"_qs)}).staged, 2);
  ASSERT_EQ(apply().kind, CardImportOutcome::Kind::Applied);
  // 甲 paid 500, but only 500 − 100 + 50 + 30 = 480 came off the item. The −20 difference (raw
  // −200000) is recorded as an adjustment; 乙's plain 400 needs none.
  EXPECT_EQ(tableText(db(), u"select 联系地址,交费年度,费用名称,调整金额,调整类型,操作员 from 欠费调整记录"_qs),
            QStringList{u"甲|2025|供暖年费|-200000|卡号收费导入|张"_qs});

  // The counter recomputes an item by days overdue from its fee each time it is loaded.
  LateFeeSettings byDays;
  // A days-overdue late fee at 0.05; the refresh must still leave 520 and 600, both in its
  // returned value and on the stored item.
  byDays.zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
  byDays.zhinajin_baifenbi = m("0.05");
  for (const auto& [address, owed] : {std::pair{u"甲"_qs, "520"}, std::pair{u"乙"_qs, "600"}}) {
    SCOPED_TRACE(address.toStdString());
    // Each customer has only its heating item open, so the first open item is that item.
    const DeskItem item = openItems(db(), address).value(0);
    ASSERT_EQ(item.arrears, m(owed));
    const LateFeeRefresh fresh = refreshOnTheFlyLateFee(db(), item, {item.arrears, item.feeAmount, {}, {}, {}},
                                                        std::nullopt, QDateTime(kToday, QTime(9, 0)), byDays, kYear,
                                                        u"产生负数4"_qs, {});
    EXPECT_EQ(fresh.arrears, m(owed));
    EXPECT_EQ(openItems(db(), address).value(0).arrears, m(owed));
  }
}

TEST_P(CardPaymentImportTest, EveryRefusedRowIsListedWithItsRowAndNothingIsApplied) {
  addCustomer(u"甲"_qs, u"K1"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs, u"K2"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "100");
  addCustomer(u"丙一"_qs, u"K3"_qs);
  addCustomer(u"丙二"_qs, u"K3"_qs);
  addCustomer(u"丁"_qs, u"K4"_qs);
  addItem(u"丁"_qs, u"开户费"_qs, "100");  // no heating-fee item
  addCustomer(u"戊"_qs, u"K5"_qs);
  addItem(u"戊"_qs, u"供暖年费"_qs, "1000");
  // Rows are only checked on apply, so all eight stage.
  ASSERT_EQ(stage({row(u"K1"_qs, u"1000.01"_qs),        // 2: a cent more than settles
                   row(u"K2"_qs, u"60"_qs),             // 3: fine alone
                   row(u"K2"_qs, u"50"_qs),             // 4: 110 on an item owing 100
                   row(u"K3"_qs, u"10"_qs),             // 5
                   row(u"K9"_qs, u"10"_qs),             // 6
                   row(u"K4"_qs, u"10"_qs),             // 7
                   row(u"K5"_qs, u"abc"_qs),            // 8
                   row(u"K5"_qs, u"10"_qs, u"x"_qs)})   // 9
                .staged,
            8);
  const QStringList before = books();

  const CardImportOutcome out = apply();
  EXPECT_EQ(out.kind, CardImportOutcome::Kind::Refused);
  EXPECT_EQ(out.message, u"以下数据不能生成收费记录，没有生成任何数据"_qs);
  QStringList lines;
  for (const QVariantList& r : out.refused.rows)
    lines.append(r[out.refused.columnIndex(u"excel编号"_qs)].toString() + u':' +
                 r[out.refused.columnIndex(u"错误原因"_qs)].toString());
  // Overpayment is checked against a running total per card: row 3's 60 fits 乙's 100, but row 4's
  // 50 brings it to 110 and is refused. K3 matches two customers, both named in the reason.
  EXPECT_EQ(lines, (QStringList{u"2:实收金额超过应交金额"_qs, u"4:实收金额超过应交金额"_qs, u"5:用户编码对应多个客户：丙一、丙二"_qs,
                                u"6:用户编码没有对应的客户"_qs, u"7:没有找到对应的欠费数据"_qs,
                                u"8:实收金额“abc”不是大于0的金额"_qs, u"9:协议增加“x”不是金额"_qs}));
  EXPECT_EQ(books(), before);
  // Refusing marks nothing, so all eight rows still wait in the scratch table.
  EXPECT_EQ(tableText(*scratch_, u"select count(*) from 青澜汇岩热力导入数据临时表 where 已生成=0"_qs), QStringList{u"8"_qs});
}

TEST_P(CardPaymentImportTest, RefusedWithoutTheRightOnAClosedDayAndRolledBackOnFailure) {
  addCustomer(u"甲"_qs, u"K1"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, "1000");
  addCustomer(u"乙"_qs, u"K2"_qs);
  addItem(u"乙"_qs, u"供暖年费"_qs, "1000");
  QList<QStringList> rows{row(u"K1"_qs, u"100"_qs), row(u"K2"_qs, u"100"_qs)};
  rows[1][10] = rows[0][10];  // the same invoice number twice
  ASSERT_EQ(stage(rows).staged, 2);
  const QStringList before = books();

  // Withdraws a stored right of 张 for one call, then restores it.
  setStoredRight(u"张"_qs, 2, 1, false);
  EXPECT_EQ(apply().message, u"您没有收费的权限，不能导入收费记录"_qs);
  setStoredRight(u"张"_qs, 2, 1, true);
  // Closes today: the unconfirmed call still stops at the repeated invoice, and only the confirmed
  // call reaches the closed-day check and is refused.
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-11-20')"_qs);
  EXPECT_EQ(apply().kind, CardImportOutcome::Kind::Doubtful);
  EXPECT_TRUE(apply(operatorSession(), true).message.endsWith(u"已经结账完毕，不能收费了"_qs));
  db().exec(u"delete from 每日结账记录"_qs);

  // The second payment row breaks a rule the database keeps.
  db().exec(u"create unique index 测试_发票号 on 交费明细表 (发票号)"_qs);
  // The unique invoice index makes the second payment fail after the first was written; the books
  // must match the snapshot, so both were rolled back.
  const CardImportOutcome failed = apply(operatorSession(), true);
  EXPECT_EQ(failed.kind, CardImportOutcome::Kind::Failed);
  EXPECT_TRUE(failed.message.startsWith(u"导入失败，请重新导入："_qs)) << failed.message.toStdString();
  EXPECT_EQ(books(), before);

  db().exec(u"drop index 测试_发票号"_qs);
  // The rows still wait after the failure, so a confirmed apply books them once the index is gone.
  EXPECT_EQ(apply(operatorSession(), true).kind, CardImportOutcome::Kind::Applied);
}

HC_ON_BOTH_ENGINES(CardPaymentImportTest);

}  // namespace
}  // namespace hc
