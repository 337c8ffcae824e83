/*
 * Tests the stop of customers who have not paid, against a schema on each engine. findNonPayers
 * lists customers in use that have no payment row of the year. stopNonPayers rechecks each chosen
 * address, deletes its 供暖年费 item of that year, zeroes 热费金额, can add a 停供费 item, and recomputes
 * 是否欠费 from the items left. The fixture seeds 客户资料, 欠费明细表 and 交费明细表 directly by SQL and reads
 * results back as text, with amounts as two-decimal strings. The last two tests check that the SQL
 * and C++ stop-fee roundings agree, and that a failing stop leaves nothing behind.
 */
#include "engine/charging/non_payer_stop.h"

#include <gtest/gtest.h>

#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// m parses decimal text into Money; raw gives its stored integer form, so seeded amounts bind
// exactly as the schema stores them.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

// The database year, and the year of every seeded item and payment unless a test passes another.
const QString kYear = u"2025"_qs;

// Builds settings that do charge a stop fee. The other tests pass StopFeeSettings{}, and their
// 0.00 应收停供费 shows that the default charges nothing. mode is one of 取整, 四舍五入, 角 or 角分.
StopFeeSettings stopFee(const char* ratio, const char* fixed = "0", const QString& mode = u"取整"_qs) {
  StopFeeSettings s;
  s.charge = true;
  s.fees.tinggongfei_bilv = m(ratio);
  s.fees.tinggongfei_jine = m(fixed);
  s.fees.jisuan_jingdu = mode;
  return s;
}

class NonPayerStopTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // A skipped or already failing base setup returns before the database is touched; otherwise
    // the database year is set to kYear for both engine calls.
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kYear);
  }

  // Every customer starts with 热费金额 2000, 是否欠费 是 and 应收停供费 0, so each change made by a stop shows.
  // The default area 80 and standard 25 give the 400 fee of the ratio test.
  void addCustomer(const QString& address, const QString& status = u"使用"_qs, const char* area = "80",
                   const char* standard = "25") {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,供热面积,供热标准,热费金额,客户地区,小区名称,客户类型,"
              "是否欠费,应收停供费) values (:a,'张三',:s,:area,:std,:fee,'一站','幸福小区','居民','是',0)"_qs,
              {{u"a"_qs, address}, {u"s"_qs, status}, {u"area"_qs, raw(area)}, {u"std"_qs, raw(standard)},
               {u"fee"_qs, raw("2000")}});
  }
  // Seeds an item of 2000, fully owing and with no late fee; an item of another year must be asked
  // for explicitly.
  void addItem(const QString& address, const QString& name, const QString& year = kYear) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金) values (:a,:y,:n,:x,:x,0)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, raw("2000")}});
  }
  void addPayment(const QString& address, const char* amount, const QString& reversal = QString()) {
    // The next 流水号2 is the current maximum plus one, and 1 on an empty table. The optional
    // reversal text fills 红字反冲.
    const qint64 serial = db().scalar(u"select coalesce(max(流水号2),0)+1 from 交费明细表"_qs).toLongLong();
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2,红字反冲) values (:a,:y,'供暖年费',:x,:s,:r)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, kYear}, {u"x"_qs, raw(amount)}, {u"s"_qs, serial}, {u"r"_qs, reversal}});
  }
  QStringList listed() {
    QStringList out;
    // Column 1 of each listed row is taken as the address; the order is the order findNonPayers
    // returns.
    for (const QVariantList& r : findNonPayers(db(), kYear).rows) out.append(r.at(1).toString());
    return out;
  }
  // 当前状态, 热费金额, 是否欠费, 应收停供费.
  QStringList customer(const QString& address) {
    // rows.value(0) yields an empty row for an unknown address, so the fields read as empty text
    // and 0.00 instead of throwing.
    const QVariantList r =
        db().select(u"select 当前状态,热费金额,是否欠费,应收停供费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}})
            .rows.value(0);
    return {r.value(0).toString(), Money::fromRaw(r.value(1).toLongLong()).toFixed(2), r.value(2).toString(),
            Money::fromRaw(r.value(3).toLongLong()).toFixed(2)};
  }
  // "name year arrears" of the customer's items, in order.
  QStringList items(const QString& address) {
    QStringList out;
    // Ordered by 编号, so the expected lists follow the order of the addItem calls.
    for (const QVariantList& r : db().select(u"select 费用名称,交费年度,欠费金额 from 欠费明细表 where 联系地址=:a "
                                             "order by 编号"_qs,
                                             {{u"a"_qs, address}})
                                     .rows)
      out.append(u"%1 %2 %3"_qs.arg(r[0].toString(), r[1].toString(), Money::fromRaw(r[2].toLongLong()).toFixed(2)));
    return out;
  }
};

TEST_P(NonPayerStopTest, ListsOnlyCustomersInUseWithoutAnyPaymentRowOfTheYear) {
  const QString quoted = u"幸福'小区 1-1-101"_qs;  // an address with a quote is matched whole
  for (const QString& a : {quoted, u"零元"_qs, u"红冲"_qs, u"停供户"_qs, u"去年交过"_qs})
    addCustomer(a, a == u"停供户" ? u"停供"_qs : u"使用"_qs);
  // A payment of 0 is still a payment row of the year, so 零元 is not listed.
  addPayment(u"零元"_qs, "0");
  // A negative reversal row also hides 红冲: any row of the year counts, whatever its amount.
  addPayment(u"红冲"_qs, "-100", u"红字反冲"_qs);
  // A row of 2024 only does not count for 2025, so 去年交过 stays listed.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,交费金额,流水号2) values ('去年交过','2024',100,99)"_qs);
  // A payment row without an address must not hide everyone (NOT IN over a NULL would).
  db().exec(u"insert into 交费明细表 (交费年度,交费金额,流水号2) values (:y,100,98)"_qs, {{u"y"_qs, kYear}});

  // Expected: the quoted address and 去年交过; 停供户 is out because it is not in use.
  EXPECT_EQ(listed(), (QStringList{quoted, u"去年交过"_qs}));

  // The same address is passed twice, yet stopped is 1 and skipped 0: the duplicate counts neither
  // as a second stop nor as a skip.
  const StopResult r = stopNonPayers(db(), {quoted, quoted}, kYear, StopFeeSettings{});
  EXPECT_EQ(r.stopped, 1);
  EXPECT_EQ(r.skipped, 0);
  EXPECT_EQ(customer(quoted).at(0), u"停供"_qs);
}

TEST_P(NonPayerStopTest, StopsTheChosenAndRecomputesTheirOwingFlagFromTheItemsLeft) {
  addCustomer(u"甲"_qs);  // keeps an opening fee of the year: still owing
  addItem(u"甲"_qs, u"供暖年费"_qs);
  addItem(u"甲"_qs, u"开户费"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs, u"2024"_qs);
  addCustomer(u"乙"_qs);  // nothing left of the year: no longer owing
  addItem(u"乙"_qs, u"供暖年费"_qs);
  addCustomer(u"丙"_qs);  // not chosen
  addItem(u"丙"_qs, u"供暖年费"_qs);
  addCustomer(u"丁"_qs);  // paid after the list was shown
  addItem(u"丁"_qs, u"供暖年费"_qs);
  addPayment(u"丁"_qs, "100");
  addCustomer(u"戊"_qs, u"占用"_qs);  // no longer in use

  // Of the five addresses, 甲 and 乙 are stopped. 丁 now has a payment, 戊 is not in use and 不存在 does
  // not exist: these are the three skips, because the stop rechecks each address rather than
  // trusting the list shown earlier.
  const StopResult r = stopNonPayers(db(), {u"甲"_qs, u"乙"_qs, u"丁"_qs, u"戊"_qs, u"不存在"_qs}, kYear, StopFeeSettings{});
  EXPECT_EQ(r.stopped, 2);
  EXPECT_EQ(r.skipped, 3);
  // 热费金额 drops from 2000 to 0.00 and no fee is due. 是否欠费 stays 是 because the 2025 开户费 item and the
  // 2024 item remain.
  EXPECT_EQ(customer(u"甲"_qs), (QStringList{u"停供"_qs, u"0.00"_qs, u"是"_qs, u"0.00"_qs}));
  // Only the 2025 供暖年费 item was deleted; another fee name, or the same name in another year,
  // survives.
  EXPECT_EQ(items(u"甲"_qs), (QStringList{u"开户费 2025 2000.00"_qs, u"供暖年费 2024 2000.00"_qs}));
  EXPECT_EQ(customer(u"乙"_qs), (QStringList{u"停供"_qs, u"0.00"_qs, u"否"_qs, u"0.00"_qs}));
  EXPECT_TRUE(items(u"乙"_qs).isEmpty());
  for (const QString& untouched : {u"丙"_qs, u"丁"_qs}) {
    EXPECT_EQ(customer(untouched).at(0), u"使用"_qs);
    EXPECT_EQ(items(untouched), QStringList{u"供暖年费 2025 2000.00"_qs});
  }
  EXPECT_EQ(customer(u"戊"_qs).at(0), u"占用"_qs);
}

TEST_P(NonPayerStopTest, ChargesTheStopFeeByRatioOrFixedAmountAndNoItemOfZero) {
  // Each case gives the ratio, the fixed amount, the items expected after the stop and the 应收停供费
  // expected.
  struct Case {
    const char* ratio;
    const char* fixed;
    QStringList items;
    QString due;
  };
  // 25 × 80 × 20 % = 400; a fixed 300 replaces it; ratio 0 charges nothing.
  const QList<Case> cases{{"20", "0", {u"停供费 2025 400.00"_qs}, u"400.00"_qs},
                          {"20", "300", {u"停供费 2025 300.00"_qs}, u"300.00"_qs},
                          {"0", "0", {}, u"0.00"_qs}};
  int n = 0;
  for (const Case& c : cases) {
    // A fresh address per case (户1, 户2, 户3), so one case never sees another's rows.
    const QString address = u"户%1"_qs.arg(++n);
    SCOPED_TRACE(address.toStdString());
    addCustomer(address);
    // The stop deletes this 供暖年费 item, so the only item that can remain is a 停供费 item.
    addItem(address, u"供暖年费"_qs);
    stopNonPayers(db(), {address}, kYear, stopFee(c.ratio, c.fixed));
    EXPECT_EQ(items(address), c.items);
    const QStringList row = customer(address);
    EXPECT_EQ(row.at(3), c.due);
    // With no item left the flag falls to 否; a charged fee keeps the customer owing.
    EXPECT_EQ(row.at(2), c.items.isEmpty() ? u"否"_qs : u"是"_qs);
  }
}

TEST_P(NonPayerStopTest, TheStopFeeInTheDatabaseRoundsAsTheCustomerWindowDoes) {
  struct Case {
    const char *area, *standard, *ratio;
  };
  // Fractions below, at and above each rounding edge of the four modes.
  const QList<Case> cases{{"80", "25", "20"},        {"33.33", "77.77", "15"}, {"100.5", "20", "12.5"},
                          {"0.01", "0.01", "0.01"},  {"87.65", "26.4", "33.3333"}, {"150", "38", "0.5"}};
  // Every mode against every case: 4 × 6 = 24 comparisons.
  for (const QString& mode : {u"取整"_qs, u"四舍五入"_qs, u"角"_qs, u"角分"_qs}) {
    for (const Case& c : cases) {
      SCOPED_TRACE((mode + u' ' + QString::fromUtf8(c.area) + u'×' + QString::fromUtf8(c.standard) + u'×' +
                    QString::fromUtf8(c.ratio))
                       .toStdString());
      const StopFeeSettings s = stopFee(c.ratio, "0", mode);
      // percentOfProductByModeSql builds an SQL expression from the standard, area and ratio
      // parameters for the given mode. It is evaluated with raw values bound and must equal, raw
      // for raw, what stopHeatingFee computes in C++.
      const qint64 inDatabase =
          db().scalar(u"select %1"_qs.arg(percentOfProductByModeSql(moneyParameter(u"s"_qs), moneyParameter(u"a"_qs),
                                                                     moneyParameter(u"p"_qs), mode)),
                      {{u"s"_qs, raw(c.standard)}, {u"a"_qs, raw(c.area)}, {u"p"_qs, raw(c.ratio)}})
              .toLongLong();
      EXPECT_EQ(inDatabase, stopHeatingFee(m(c.area), m(c.standard), s.fees).raw());
    }
  }
}

TEST_P(NonPayerStopTest, AFailureLeavesEveryCustomerAndItemAsItWas) {
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs);
  // The last statement of the stop fails: the item already deleted and the fee item inserted must come back out.
  if (engine() == DbEngine::SQLite) {
    db().exec(u"create trigger 拒绝停供 before update on 客户资料 when new.当前状态='停供' "
              "begin select raise(abort, '拒绝停供'); end"_qs);
  } else {
    db().exec(u"create function 拒绝停供() returns trigger language plpgsql as $$ begin raise exception '拒绝停供'; end $$"_qs);
    db().exec(u"create trigger 拒绝停供 before update on 客户资料 for each row when (new.当前状态='停供') "
              "execute function 拒绝停供()"_qs);
  }
  // The stop surfaces the database failure as a thrown DbError, not as a result.
  EXPECT_THROW(stopNonPayers(db(), {u"甲"_qs}, kYear, stopFee("20")), DbError);
  // The customer and the item read exactly as seeded.
  EXPECT_EQ(customer(u"甲"_qs), (QStringList{u"使用"_qs, u"2000.00"_qs, u"是"_qs, u"0.00"_qs}));
  EXPECT_EQ(items(u"甲"_qs), QStringList{u"供暖年费 2025 2000.00"_qs});
}

// Runs every test of this fixture on both engines; that is why the trigger test branches on
// engine().
HC_ON_BOTH_ENGINES(NonPayerStopTest);

}  // namespace
}  // namespace hc
