/*
 * Checks applyAnnualLateFees under the annual-percent formula. For one year, it sets each owing
 * heating item's late fee from its customer's heating fee and keeps the customer row's late fee in
 * step. Helpers insert customer rows, current year into 客户资料 and earlier years into 历史客户资料, and
 * items whose fee and arrears start equal, then read the stored figures back as raw Money
 * integers. Each run wraps the call in a committed transaction and returns how many items changed,
 * so a second run with the same settings must return 0.
 */
#include <gtest/gtest.h>

#include "engine/charging/late_fees.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// m parses Money from text; raw stores a Money's raw integer, the form the columns hold and that
// item() turns back with fromRaw.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(Money v) { return QVariant::fromValue(v.raw()); }

const QString kCurrent = u"2025"_qs;
const QString kHeating = u"供暖年费"_qs;

class AnnualLateFeesTest : public test::SchemaTest {
 protected:
  void addCustomer(const QString& address, const char* heatingFee, const QString& year = kCurrent) {
    const QVariantMap p{{u"a"_qs, address}, {u"h"_qs, raw(m(heatingFee))}, {u"y"_qs, year}};
    if (year == kCurrent)
      db().exec(u"insert into 客户资料 (联系地址,热费金额,滞纳金) values (:a,:h,0)"_qs, p);
    else
      db().exec(u"insert into 历史客户资料 (联系地址,热费金额,滞纳金,年度) values (:a,:h,0,:y)"_qs, p);
  }
  // Returns the item's number.
  qint64 addItem(const QString& address, const char* arrears, const char* lateFee = "0",
                 const QString& name = kHeating, const QString& year = kCurrent) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金) values (:a,:y,:n,:x,:x2,:l)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, raw(m(arrears))},
               {u"x2"_qs, raw(m(arrears))}, {u"l"_qs, raw(m(lateFee))}});
    // The highest number is taken as the new item's, which holds while items are only added.
    return db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }
  std::pair<Money, Money> item(qint64 number) {  // late fee, arrears
    const auto r = db().select(u"select 滞纳金,欠费金额 from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, number}}).rows.at(0);
    return {Money::fromRaw(r[0].toLongLong()), Money::fromRaw(r[1].toLongLong())};
  }
  Money customerLateFee(const QString& address, const QString& year = kCurrent) {
    const QString sql = year == kCurrent ? u"select 滞纳金 from 客户资料 where 联系地址=:a"_qs
                                         : u"select 滞纳金 from 历史客户资料 where 联系地址=:a and 年度=:y"_qs;
    return Money::fromRaw(db().scalar(sql, {{u"a"_qs, address}, {u"y"_qs, year}}).toLongLong());
  }
  // The returned count is of items whose figures changed, so a rerun with unchanged settings
  // yields 0.
  int run(const QString& year, const LateFeeSettings& s) {
    Transaction t(db());
    const int changed = applyAnnualLateFees(db(), year, kCurrent, s);
    t.commit();
    return changed;
  }
  // Only the formula, percent and rounding mode are set; every other setting keeps its default.
  static LateFeeSettings annual(const QString& mode, const char* percent = "3") {
    LateFeeSettings s;
    s.zhinajin_gongshi = late_fee_formulas::kAnnualPercent;
    s.zhinajin_baifenbi = m(percent);
    s.jisuan_jingdu = mode;
    return s;
  }
};

TEST_P(AnnualLateFeesTest, TheDatabaseAgreesWithTheRuleInEveryModeAndASecondRunChangesNothing) {
  // Heating fees around each rounding edge: 77.4, 77.49, 77.7, 37.0370…, a half 角, a half 分, 0.
  const std::vector<const char*> fees{"2580", "2583", "2590", "1234.5678", "1005", "1000.5", "0.0001"};
  std::vector<qint64> items;
  for (size_t i = 0; i < fees.size(); ++i) {
    const QString address = u"地址%1"_qs.arg(i);
    addCustomer(address, fees[i]);
    items.push_back(addItem(address, fees[i]));
  }
  // 取整 comes again last, so items already holding the 角分 figures must move back. Expected arrears
  // stay fee plus the latest late fee, so a mode change replaces the old late fee instead of
  // adding to it.
  for (const QString& mode : {u"取整"_qs, u"四舍五入"_qs, u"角"_qs, u"角分"_qs, u"取整"_qs}) {
    SCOPED_TRACE(mode.toStdString());
    const LateFeeSettings s = annual(mode);
    run(kCurrent, s);
    for (size_t i = 0; i < fees.size(); ++i) {
      SCOPED_TRACE(fees[i]);
      // The expected value comes from annualLateFee itself, so this checks that the stored figures
      // follow the rule rather than fixed numbers.
      const Money expected = annualLateFee(m(fees[i]), s);
      EXPECT_EQ(item(items[i]), std::make_pair(expected, m(fees[i]) + expected));
      EXPECT_EQ(customerLateFee(u"地址%1"_qs.arg(i)), expected);
    }
    EXPECT_EQ(run(kCurrent, s), 0);
  }
}

TEST_P(AnnualLateFeesTest, OnlyOwingHeatingItemsOfTheYearWithACustomerRowAreTouched) {
  addCustomer(u"甲"_qs, "2580");
  const qint64 heating = addItem(u"甲"_qs, "2580");
  const qint64 opening = addItem(u"甲"_qs, "500", "0", u"开户费"_qs);
  const qint64 property = addItem(u"甲"_qs, "800", "0", u"物业费"_qs);
  const qint64 otherYear = addItem(u"甲"_qs, "2580", "0", kHeating, u"2024"_qs);
  addCustomer(u"乙"_qs, "2580");
  const qint64 paid = addItem(u"乙"_qs, "0");
  const qint64 orphan = addItem(u"丙"_qs, "2580");
  // A late fee that falls below the one stored can leave the item negative; it stays stored.
  addCustomer(u"丁"_qs, "1000");
  const qint64 lowered = addItem(u"丁"_qs, "50", "100");

  // Only heating and lowered change: opening and property have other fee names, otherYear is 2024,
  // paid owes 0 and orphan has no customer row. Heating: 3 % of 2580 is 77.4, truncated to 77, so
  // arrears become 2580 + 77 = 2657.
  EXPECT_EQ(run(kCurrent, annual(u"取整"_qs)), 2);
  EXPECT_EQ(item(heating), std::make_pair(m("77"), m("2657")));
  // The 30 is 3 % of 丁's heating fee of 1000, not of the item's 50; arrears move by the late-fee
  // change, 50 − 100 + 30 = −20.
  EXPECT_EQ(item(lowered), std::make_pair(m("30"), m("-20")));
  EXPECT_EQ(customerLateFee(u"丁"_qs), m("30"));
  for (qint64 untouched : {opening, property, otherYear, paid, orphan}) EXPECT_EQ(item(untouched).first, Money());
  EXPECT_EQ(customerLateFee(u"乙"_qs), Money());

  // Other formula types leave everything alone.
  LateFeeSettings byDays = annual(u"取整"_qs, "50");
  byDays.zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
  EXPECT_EQ(run(kCurrent, byDays), 0);
  EXPECT_EQ(item(heating).first, m("77"));
}

TEST_P(AnnualLateFeesTest, AnEarlierYearReadsAndWritesThatYearsArchivedCustomerRow) {
  addCustomer(u"甲"_qs, "9999");  // the current row and another year's row must not be read
  addCustomer(u"甲"_qs, "3000", u"2024"_qs);
  addCustomer(u"甲"_qs, "5000", u"2023"_qs);
  const qint64 item2024 = addItem(u"甲"_qs, "3000", "0", kHeating, u"2024"_qs);
  const qint64 current = addItem(u"甲"_qs, "9999");

  // 3 % of the 2024 row's fee of 3000 is 90 in 角分 mode, so arrears become 3000 + 90. The
  // current-year item is not of that year, so the count is 1.
  EXPECT_EQ(run(u"2024"_qs, annual(u"角分"_qs)), 1);
  EXPECT_EQ(item(item2024), std::make_pair(m("90"), m("3090")));
  EXPECT_EQ(customerLateFee(u"甲"_qs, u"2024"_qs), m("90"));
  EXPECT_EQ(customerLateFee(u"甲"_qs, u"2023"_qs), Money());
  EXPECT_EQ(customerLateFee(u"甲"_qs), Money());
  EXPECT_EQ(item(current).first, Money());
}

HC_ON_BOTH_ENGINES(AnnualLateFeesTest);

}  // namespace
}  // namespace hc
