/*
 * Tests ledger queries over 交费明细表. ledgerRows filters and totals rows, checkLedgerFilter rejects
 * bad filters, ledgerSummary groups payments, paymentsOfDeletedCustomers lists payments whose
 * customer row is gone, and ledgerReceiptFacts gathers what a reprinted receipt shows. SetUp
 * inserts six payments whose names hold a quote, a percent sign and an underscore, with axb beside
 * a_b, so name matching is seen to treat typed characters literally. Each add draws the next
 * serial, so the rows carry 流水号2 1 to 6 in insert order, each with area 80.5.
 */
#include "engine/ledger/ledger_query.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "engine/ledger/ledger_receipt.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

class LedgerQueryTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    // Returns early so that a failed or skipped schema setup is not followed by inserts.
    if (HasFatalFailure() || IsSkipped()) return;
    // name, address, year, fee, date, paid, cash, card, invoice
    add(u"王小明"_qs, u"幸福1"_qs, u"2025"_qs, u"供暖年费"_qs, u"2025-11-01"_qs, "0.1", "0.1", "0", u"A1"_qs);
    add(u"老王"_qs, u"幸福2"_qs, u"2025"_qs, u"开户费"_qs, u"2025-11-15"_qs, "0.2", "0", "0.2", u"A2"_qs);
    add(u"O'Brien"_qs, u"幸福3"_qs, u"2025"_qs, u"供暖年费"_qs, u"2025-11-30"_qs, "1000.05", "1000", "0.05", u"A3"_qs);
    add(u"百分100%"_qs, u"幸福4"_qs, u"2025"_qs, u"供暖年费"_qs, u"2025-12-01"_qs, "7", "7", "0", u"A4"_qs);
    add(u"a_b"_qs, u"幸福5"_qs, u"2024"_qs, u"供暖年费"_qs, u"2024-12-01"_qs, "9", "9", "0", u"A5"_qs);
    add(u"axb"_qs, u"幸福5"_qs, u"2024"_qs, u"供暖年费"_qs, u"2024-12-02"_qs, "11", "11", "0", u"A6"_qs);
  }

  void add(const QString& name, const QString& address, const QString& year, const QString& fee, const QString& date,
           const char* paid, const char* cash, const char* card, const QString& invoice) {
    ++serial_;
    db().exec(u"insert into 交费明细表 (客户姓名,联系地址,交费年度,费用名称,交费日期,交费金额,现金,银行卡,发票号,流水号,"
              "流水号2,供热面积,优惠金额,优惠比例,客户地区) values (:n,:a,:y,:f,:d,:p,:c,:k,:i,:s,:s2,:area,0,0,'一区')"_qs,
              {{u"n"_qs, name}, {u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"d"_qs, date},
               {u"p"_qs, m(paid).toVariant()}, {u"c"_qs, m(cash).toVariant()}, {u"k"_qs, m(card).toVariant()},
               {u"i"_qs, invoice}, {u"s"_qs, u"%1"_qs.arg(serial_, 7, 10, QLatin1Char('0'))}, {u"s2"_qs, serial_},
               {u"area"_qs, m("80.5").toVariant()}});
  }

  // Collects the 客户姓名 column of ledgerRows in the order returned, and the tests compare it as an
  // ordered list.
  QStringList names(const LedgerFilter& f) {
    const LedgerRows r = ledgerRows(db(), f);
    QStringList out;
    for (const QVariantList& row : r.rows.rows) out.append(row[r.rows.columnIndex(u"客户姓名"_qs)].toString());
    return out;
  }

  int serial_ = 0;
};

// The name filter matches a substring anywhere, so 王 finds 老王 as well as 王小明. The characters %, _
// and the quote match only themselves, so "_" finds a_b but not axb.
TEST_P(LedgerQueryTest, NameFindsWhatWasTyped) {
  const struct {
    const char* typed;
    QStringList found;
  } cases[] = {
      {"王", {u"王小明"_qs, u"老王"_qs}},
      {"'", {u"O'Brien"_qs}},
      {"%", {u"百分100%"_qs}},
      {"_", {u"a_b"_qs}},
      {"a_b", {u"a_b"_qs}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    LedgerFilter f;
    f.name = QString::fromUtf8(c.typed);
    EXPECT_EQ(names(f), c.found);
  }
  // A quote in the invoice filter stays part of the value, so no invoice matches and nothing is
  // returned.
  LedgerFilter quoted;
  quoted.invoice = u"A1' or '1'='1"_qs;
  EXPECT_TRUE(names(quoted).isEmpty());
}

// Of the 2025 rows, the dates 11-01, 11-15 and 11-30 fall inside the range and 12-01 does not. The
// totals must be exact decimals: paid 0.1 + 0.2 + 1000.05 = 1000.35, cash 0.1 + 0 + 1000 = 1000.1,
// card 0 + 0.2 + 0.05 = 0.25, and area 3 × 80.5 = 241.5.
TEST_P(LedgerQueryTest, MonthOfOneYearWithExactTotals) {
  LedgerFilter f;
  f.chargeYear = u"2025"_qs;
  f.from = QDate(2025, 11, 1);
  f.to = QDate(2025, 11, 30);  // both ends inclusive
  // A valid filter yields no message.
  ASSERT_FALSE(checkLedgerFilter(f));
  const LedgerRows r = ledgerRows(db(), f);
  EXPECT_EQ(names(f), (QStringList{u"王小明"_qs, u"老王"_qs, u"O'Brien"_qs}));
  EXPECT_EQ(r.totals.count, 3);
  EXPECT_EQ(r.totals.paid, m("1000.35"));
  EXPECT_EQ(r.totals.cash, m("1000.1"));
  EXPECT_EQ(r.totals.bankCard, m("0.25"));
  EXPECT_EQ(r.totals.area, m("241.5"));

  // Adding a fee name narrows the same month to the one 开户费 row.
  f.feeName = u"开户费"_qs;
  EXPECT_EQ(names(f), QStringList{u"老王"_qs});
}

TEST_P(LedgerQueryTest, BadFiltersAreRefused) {
  LedgerFilter backwards;
  backwards.from = QDate(2025, 12, 1);
  backwards.to = QDate(2025, 11, 1);
  EXPECT_EQ(checkLedgerFilter(backwards), u"结束日期不能早于开始日期"_qs);
  LedgerFilter standard;
  standard.standard = u"abc"_qs;
  EXPECT_EQ(checkLedgerFilter(standard), u"供热标准请输入数字"_qs);
}

// In 2024 only a_b paid 9 and axb paid 11, both at 幸福5, and their two summary rows add up to 20.
TEST_P(LedgerQueryTest, SummaryAddsThePaymentsOfOneCustomerAndFee) {
  LedgerFilter f;
  f.chargeYear = u"2024"_qs;
  f.address = u"没有这个地址"_qs;  // the summary does not filter by address
  const ResultTable s = ledgerSummary(db(), f);
  ASSERT_EQ(s.rowCount(), 2);  // a_b and axb share the address but not the name
  EXPECT_EQ(Money::fromRaw(s.rows[0][s.columnIndex(u"交费总额"_qs)].toLongLong()) +
                Money::fromRaw(s.rows[1][s.columnIndex(u"交费总额"_qs)].toLongLong()),
            m("20"));
}

TEST_P(LedgerQueryTest, PaymentsOfDeletedCustomersOfTheYear) {
  // Only 幸福1 and 幸福2 have current customer rows, so among the 2025 payments only those at 幸福3 and
  // 幸福4 are listed.
  db().exec(u"insert into 客户资料 (联系地址) values ('幸福1'),('幸福2'),(null)"_qs);
  db().exec(u"insert into 历史客户资料 (联系地址,年度) values ('幸福5','2023')"_qs);
  const auto addresses = [&](const QString& year) {
    const ResultTable t = paymentsOfDeletedCustomers(db(), year, u"2025"_qs);
    QStringList out;
    for (const QVariantList& r : t.rows) out.append(r[t.columnIndex(u"客户姓名"_qs)].toString());
    return out;
  };
  // A customer row without an address hides nothing.
  EXPECT_EQ(addresses(u"2025"_qs), (QStringList{u"O'Brien"_qs, u"百分100%"_qs}));
  EXPECT_TRUE(addresses(u"2024"_qs).isEmpty());  // 幸福5 has an archived row
}

// Payment 流水号2=5 is a_b's 2024 row at 幸福5. Its customer type, unit and room come from the 2024
// archived row rather than the current one (商业, not 居民). Its dates come from the 2024 收费年度 row,
// and its area comes from the payment itself.
TEST_P(LedgerQueryTest, ReprintFactsComeFromTheRowItsCustomerOfItsYearAndTheYear) {
  db().exec(u"insert into 历史客户资料 (联系地址,年度,客户姓名,客户类型,客户单位,房间号,供热面积) "
            "values ('幸福5','2024','甲','商业','某单位','101',:area)"_qs,
            {{u"area"_qs, m("90").toVariant()}});
  db().exec(u"insert into 客户资料 (联系地址,客户姓名,客户类型) values ('幸福5','甲','居民')"_qs);
  db().exec(u"insert into 收费年度 (收费年度,收费截止日期,开始供暖时间,结束供暖时间) "
            "values ('2024','2024-12-31','2024-11-15','2025-03-15')"_qs);
  // The amount is raised to 980.5 and a remark is set, so the facts are seen to come from this
  // payment row.
  db().exec(u"update 交费明细表 set 交费金额=:x,收费备注='备' where 流水号2=5"_qs, {{u"x"_qs, m("980.5").toVariant()}});
  Session s;
  s.dangqian_niandu = u"2025"_qs;
  s.yonghuming = u"补打员"_qs;
  const qint64 number = db().scalar(u"select 编号 from 交费明细表 where 流水号2=5"_qs).toLongLong();
  const std::optional<ReceiptFacts> f = ledgerReceiptFacts(db(), s, number);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->customerType, u"商业"_qs);
  EXPECT_EQ(f->unitName, u"某单位"_qs);
  EXPECT_EQ(f->room, u"101"_qs);
  EXPECT_EQ(f->area, m("80.5"));  // as the payment was taken, not as the customer row has it now
  EXPECT_EQ(f->cutoffDate, u"2024-12-31"_qs);
  EXPECT_EQ(f->periodFrom, u"2024-11-15"_qs);
  EXPECT_EQ(f->amount, m("980.5"));
  EXPECT_EQ(f->arrearsBefore, m("980.5"));  // what it paid and the nothing it left
  EXPECT_EQ(f->stopFee, Money());
  EXPECT_EQ(f->serialText, u"0000005"_qs);
  EXPECT_EQ(f->remark, u"备"_qs);
  EXPECT_EQ(f->operatorName, u"补打员"_qs);
  // The charge date is the payment's own date, 2024-12-01.
  EXPECT_EQ(f->chargeDate, QDate(2024, 12, 1));
  // A number with no payment row gives no facts.
  EXPECT_FALSE(ledgerReceiptFacts(db(), s, number + 100));

  // A stop-heating payment prints its fee amount as 停供费.
  db().exec(u"update 交费明细表 set 费用名称='停供费',费用金额=:f,欠费金额=:a where 流水号2=5"_qs,
            {{u"f"_qs, m("1200").toVariant()}, {u"a"_qs, m("219.5").toVariant()}});
  // With 费用名称 set to 停供费, the fee amount 1200 becomes both stopFee and arrearsBefore, and 欠费金额
  // 219.5 becomes arrearsAfter.
  const std::optional<ReceiptFacts> stop = ledgerReceiptFacts(db(), s, number);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->stopFee, m("1200"));
  EXPECT_EQ(stop->arrearsBefore, m("1200"));
  EXPECT_EQ(stop->arrearsAfter, m("219.5"));
}

HC_ON_BOTH_ENGINES(LedgerQueryTest);

}  // namespace
}  // namespace hc
