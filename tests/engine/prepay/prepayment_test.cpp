/*
 * Tests takePrepayment and prepaidBalances on a fresh schema for each test, run on both database
 * engines. SetUp adds one operator with every right and one customer at kAddress. request() builds
 * a fully filled request, which each test alters before prepay() submits it as that operator with
 * kToday as the current day. A taken prepayment is checked through the payment-detail row it
 * writes and the single balance row per address. Refusals and failures are checked by what they
 * leave unwritten.
 */
#include "engine/prepay/prepayment.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Money is built from decimal text, so test amounts read like typed input. Stored columns hold the
// raw value, which is compared through raw().
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

const QString kAddress = u"幸福小区1-1-101"_qs;
const QDate kToday(2025, 9, 1);

class PrepaymentTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    // The fixture returns early when the base setup failed fatally or skipped this engine, so no
    // rows go into an unusable database.
    if (HasFatalFailure() || IsSkipped()) return;
    addOperatorWithEveryRight(u"收费员甲"_qs);
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,已缴费用) values (:a,'张三','否',0)"_qs, {{u"a"_qs, kAddress}});
  }

  static PrepaymentRequest request(const char* amount, QDate date = kToday) {
    PrepaymentRequest r;
    r.address = kAddress;
    r.customerName = u"张三"_qs;
    r.telephone = u"6612345"_qs;
    r.mobile = u"13800000000"_qs;
    r.station = u"一区"_qs;
    r.district = u"幸福小区"_qs;
    r.room = u"101"_qs;
    r.manualCode = u"K-7"_qs;
    r.area = m("86.5");
    r.standard = m("25");
    r.amountText = QString::fromUtf8(amount);
    r.chargeDate = date;
    r.invoiceNumber = u"FP-1"_qs;
    return r;
  }

  // kToday is passed as the current day, and each request's chargeDate is checked against it.
  PrepaymentOutcome prepay(const PrepaymentRequest& r) { return takePrepayment(db(), r, u"收费员甲"_qs, kToday); }

  // Reads the raw stored amount for kAddress. With no row the scalar is a null QVariant, which
  // toLongLong turns into zero.
  Money balance() {
    return Money::fromRaw(
        db().scalar(u"select 剩余金额 from 预收剩余表 where 联系地址=:a"_qs, {{u"a"_qs, kAddress}}).toLongLong());
  }
  qint64 count(const QString& table) { return db().scalar(u"select count(*) from "_qs + table).toLongLong(); }
};

// Serials count up from 1 and come back zero-padded to seven digits as text. The balance is the
// running sum, 1000 + 500.5 = 1500.5, kept in one row.
TEST_P(PrepaymentTest, EachPrepaymentIsAPaymentRowAndAddsToTheOneBalanceRow) {
  const PrepaymentOutcome first = prepay(request("1000"));
  ASSERT_TRUE(first.taken()) << first.message.toStdString();
  EXPECT_EQ(first.serialText, u"0000001"_qs);
  EXPECT_EQ(first.balance, m("1000"));

  const PrepaymentOutcome second = prepay(request("500.5", kToday.addDays(1)));
  ASSERT_TRUE(second.taken()) << second.message.toStdString();
  EXPECT_EQ(second.serial, 2);
  EXPECT_EQ(second.balance, m("1500.5"));
  EXPECT_EQ(balance(), m("1500.5"));
  EXPECT_EQ(count(u"预收剩余表"_qs), 1);

  // 流水号2 holds the numeric serial, so =2 picks the second payment. Its date is the request's
  // chargeDate, one day after kToday, not the current day.
  const ResultTable row = db().select(
      u"select 费用名称,交费年度,交费金额,交费日期,流水号,联系电话,欠费金额,费用金额,操作员 from 交费明细表 where 流水号2=2"_qs);
  ASSERT_EQ(row.rowCount(), 1);
  EXPECT_EQ(row.rows[0][0].toString(), kPrepaymentFeeName);
  EXPECT_EQ(row.rows[0][1].toString(), QString());
  EXPECT_EQ(row.rows[0][2].toLongLong(), m("500.5").raw());
  EXPECT_EQ(row.rows[0][3].toString(), u"2025-09-02"_qs);
  EXPECT_EQ(row.rows[0][4].toString(), u"0000002"_qs);
  // The stored phone joins the telephone and the mobile with one space.
  EXPECT_EQ(row.rows[0][5].toString(), u"6612345 13800000000"_qs);
  EXPECT_EQ(row.rows[0][6].toLongLong(), 0);
  EXPECT_EQ(row.rows[0][7].toLongLong(), 0);
  EXPECT_EQ(row.rows[0][8].toString(), u"收费员甲"_qs);
  // The balance row shows the customer as the window did; the customer row itself is not touched.
  const ResultTable shown = prepaidBalances(db(), u"张三"_qs);
  ASSERT_EQ(shown.rowCount(), 1);
  EXPECT_EQ(shown.rows[0][shown.columnIndex(u"手工编码"_qs)].toString(), u"K-7"_qs);
  EXPECT_EQ(shown.rows[0][shown.columnIndex(u"房间号码"_qs)].toString(), u"101"_qs);
  EXPECT_EQ(db().scalar(u"select 已缴费用 from 客户资料"_qs).toLongLong(), 0);
}

TEST_P(PrepaymentTest, RefusalsWriteNothing) {
  // A closing record for the day after kToday makes a charge dated that day refused as already
  // closed. Charges two days ahead or one day behind are refused as out of range.
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-09-02')"_qs);
  struct Case {
    const char* amount;
    QDate date;
    QString address;
    QString message;  // the start of it
  };
  // Each case changes one field of an otherwise valid request. Messages are matched with contains,
  // so the long limit message needs only its start. "1,000" is refused as not a positive amount,
  // and "0.0001" gets the decimal-places message rather than that one.
  const QList<Case> cases{
      {"", kToday, kAddress, u"预收费用不能为空"_qs},
      {"500", kToday, QString(), u"联系地址不能为空"_qs},
      {"-300", kToday, kAddress, u"预收费用必须是大于0的金额"_qs},
      {"0", kToday, kAddress, u"预收费用必须是大于0的金额"_qs},
      {"1,000", kToday, kAddress, u"预收费用必须是大于0的金额"_qs},
      {"500.005", kToday, kAddress, u"预收费用“500.005”最多只能有两位小数（精确到分）"_qs},
      {"0.0001", kToday, kAddress, u"预收费用“0.0001”最多只能有两位小数（精确到分）"_qs},
      {"3000000000", kToday, kAddress, u"最大数只可支持到"_qs},
      {"500", kToday.addDays(1), kAddress, u"已经结账完毕，不能收费了"_qs},
      {"500", kToday.addDays(2), kAddress, u"收费日期超出限制"_qs},
      {"500", kToday.addDays(-1), kAddress, u"收费日期超出限制"_qs},
      {"500", kToday, u"不存在的地址"_qs, u"客户资料中找不到联系地址"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    PrepaymentRequest r = request(c.amount, c.date);
    r.address = c.address;
    const PrepaymentOutcome out = prepay(r);
    EXPECT_EQ(out.kind, PrepaymentOutcome::Kind::Refused);
    EXPECT_TRUE(out.message.contains(c.message)) << out.message.toStdString();
  }
  // Counts are taken once, after all cases, so a row written by any refusal would show here.
  EXPECT_EQ(count(u"交费明细表"_qs), 0);
  EXPECT_EQ(count(u"预收剩余表"_qs), 0);
}

// Once the unique index is gone the balance write fails, and the outcome is Failed rather than
// Refused. The payment count staying at 1 and the balance at 1000 show that both writes were
// undone together.
TEST_P(PrepaymentTest, AFailingBalanceWriteTakesThePaymentRowBackWithIt) {
  ASSERT_TRUE(prepay(request("1000")).taken());
  // Without the unique index the balance upsert fails after the payment row was written.
  db().exec(u"drop index 预收剩余表_地址"_qs);

  const PrepaymentOutcome out = prepay(request("500"));
  EXPECT_EQ(out.kind, PrepaymentOutcome::Kind::Failed);
  EXPECT_TRUE(out.message.startsWith(u"预收失败"_qs)) << out.message.toStdString();
  EXPECT_EQ(count(u"交费明细表"_qs), 1);
  EXPECT_EQ(balance(), m("1000"));
}

// A name holding a LIKE wildcard and a name holding a quote each match only their own row, so the
// filter compares the name exactly rather than as a pattern. With no name, all three rows are
// listed.
TEST_P(PrepaymentTest, BalancesFilterByTheExactNameAsTyped) {
  db().exec(u"insert into 预收剩余表 (联系地址,客户姓名,剩余金额) values ('a1','王%',1), ('a2','王五',2), ('a3','王''五',3)"_qs);
  EXPECT_EQ(prepaidBalances(db()).rowCount(), 3);
  for (const QString& name : {u"王%"_qs, u"王'五"_qs}) {
    const ResultTable t = prepaidBalances(db(), name);
    ASSERT_EQ(t.rowCount(), 1) << name.toStdString();
    EXPECT_EQ(t.rows[0][t.columnIndex(u"客户姓名"_qs)].toString(), name);
  }
}

HC_ON_BOTH_ENGINES(PrepaymentTest);

}  // namespace
}  // namespace hc
