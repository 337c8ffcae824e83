/*
 * Checks the late-fee calculations against worked cases with a cut-off of 2023-12-31. The cases
 * cover days overdue, the fee grown on the whole fee amount, the accrual from the later of last
 * payment and cut-off, the annual percent of the heating fee, and the estimate. Each case builds
 * settings from a percentage and a rounding mode name, calls one function, and compares the late
 * fee and the resulting arrears. Each function is also checked on a missing cut-off date, where it
 * charges nothing.
 */
#include <gtest/gtest.h>

#include "engine/charging/late_fees.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QDateTime at(int y, int mo, int d, int h = 0) { return QDateTime(QDate(y, mo, d), QTime(h, 0)); }
const QDate kCutoff(2023, 12, 31);

// The formula is always days-times-percent; only the percentage and the rounding mode in
// jisuan_jingdu vary between cases.
LateFeeSettings settings(const char* mode, const char* percent = "0.05") {
  LateFeeSettings s;
  s.zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
  s.zhinajin_baifenbi = m(percent);
  s.jisuan_jingdu = QString::fromUtf8(mode);
  return s;
}

TEST(LateFeeRules, DaysOverdueCutTheFractionTowardZero) {
  struct Case { QDateTime now; int days; };
  // Days run from midnight at the start of the cut-off date, with fractions cut toward zero.
  // 2023-12-30 18:00 is 0.25 days before and gives 0, not −1, while 2023-12-29 18:00 is 1.25 days
  // before and gives −1.
  for (const Case& c : {Case{at(2024, 1, 10, 15), 10}, Case{at(2023, 12, 31, 18), 0}, Case{at(2024, 1, 1), 1},
                        Case{at(2023, 12, 30, 18), 0}, Case{at(2023, 12, 29, 18), -1}, Case{at(2023, 12, 29), -2}}) {
    SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(daysOverdue(kCutoff, c.now), c.days);
  }
}

TEST(LateFeeRules, OnTheFlyFeeGrowsFromTheWholeFeeAmount) {
  struct Case { const char *arrears, *fee, *paid, *reduction, *discount, *mode; QDateTime now; const char *lateFee, *newArrears; };
  for (const Case& c : {
           // 10 days at 0.05 % of 2000 is 2000 × 10 × 0.05 / 100 = 10.
           Case{"2000", "2000", "0", "0", "0", "取整", at(2024, 1, 10, 15), "10", "2010"},
           Case{"2000", "2000", "0", "0", "0", "取整", at(2023, 12, 31, 18), "0", "2000"},  // the cut-off day itself
           Case{"2000", "2000", "0", "0", "0", "取整", at(2023, 12, 1, 9), "0", "2000"},    // before it
           // Covered by discount and reductions: no late fee, and 0 left means the item goes.
           Case{"0", "2000", "0", "1500", "500", "取整", at(2024, 1, 10, 15), "0", "0"},
           // Part payments do not lower the base; the arrears count them.
           Case{"1500", "2000", "500", "0", "0", "取整", at(2024, 1, 10, 15), "10", "1510"},
           // 3.456775 -> 3.46 first, then the mode.
           Case{"987.65", "987.65", "0", "0", "0", "四舍五入", at(2024, 1, 7, 8), "3", "990.65"},
           Case{"987.65", "987.65", "0", "0", "0", "角", at(2024, 1, 7, 8), "3.5", "991.15"},
           Case{"987.65", "987.65", "0", "0", "0", "角分", at(2024, 1, 7, 8), "3.46", "991.11"},
           Case{"987.65", "987.65", "0", "0", "0", "取整", at(2024, 1, 7, 8), "3", "990.65"},
           // A paid-over item stays negative, to be logged.
           Case{"5", "2000", "2100", "0", "0", "取整", at(2024, 1, 10, 15), "10", "-90"},
       }) {
    SCOPED_TRACE(std::string(c.fee) + " " + c.mode + " " + c.now.toString(Qt::ISODate).toStdString());
    // The new arrears are rebuilt as fee − paid − reduction − discount + late fee, not added to
    // the arrears passed in. The paid-over case passes 5 yet gets 2000 − 2100 + 10 = −90, and the
    // fully covered case gives 2000 − 1500 − 500 = 0.
    const LateFeeUpdate u = onTheFlyLateFee({m(c.arrears), m(c.fee), m(c.paid), m(c.reduction), m(c.discount)},
                                            kCutoff, c.now, settings(c.mode));
    EXPECT_EQ(u.lateFee, m(c.lateFee));
    EXPECT_EQ(u.arrears, m(c.newArrears));
  }
  // A year without a cut-off date charges no late fee.
  EXPECT_EQ(onTheFlyLateFee({m("2000"), m("2000"), {}, {}, {}}, std::nullopt, at(2024, 6, 1), settings("取整")).lateFee,
            Money());
}

TEST(LateFeeRules, AccrualCountsFromTheLaterOfLastPaymentAndCutoff) {
  struct Case { std::optional<QDate> lastPayment; QDateTime now; std::optional<const char*> lateFee, arrears; };
  // The base item has a late fee of 20 on arrears of 1000, all 20 last collected, and no payment.
  // The new fee is the collected part plus the days' accrual, and the arrears move by the change.
  // Five days give 20 + 2.5 = 22.5 and 1000 + 2.5.
  const AccruingItem base{m("20"), m("1000"), m("20"), std::nullopt};
  for (const Case& c : {
           Case{QDate(2024, 1, 5), at(2024, 1, 10, 12), "22.5", "1002.5"},  // 5 days × 1000 × 0.05 %
           Case{std::nullopt, at(2024, 1, 10, 12), "25", "1005"},           // 10 days from the cut-off
           Case{QDate(2023, 11, 1), at(2024, 1, 10, 12), "25", "1005"},     // an earlier payment counts from the cut-off
           Case{QDate(2024, 1, 5), at(2024, 1, 5, 18), std::nullopt, std::nullopt},  // 0 days: nothing changes
       }) {
    SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
    AccruingItem item = base;
    item.lastPayment = c.lastPayment;
    const auto u = accruedLateFee(item, kCutoff, c.now, settings("角分"));
    // A case with no expected fee, such as 0 days since the payment, must return nothing at all.
    ASSERT_EQ(u.has_value(), c.lateFee.has_value());
    if (!u) continue;
    EXPECT_EQ(u->lateFee, m(*c.lateFee));
    EXPECT_EQ(u->arrears, m(*c.arrears));

    // Choosing the customer again the same day, on its own late fee, charges nothing more.
    const auto again = accruedLateFee({u->lateFee, u->arrears, item.lastCollected, item.lastPayment, item.arrears},
                                      kCutoff, c.now, settings("角分"));
    // The fifth field passes the 1000 the first call counted on. The repeat therefore accrues on
    // 1000, not on 1002.5, and reproduces the same fee.
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->lateFee, u->lateFee);
    EXPECT_EQ(again->arrears, u->arrears);
  }
  // The rounding applies to the whole fee, the last collected part included.
  const auto whole = accruedLateFee({m("20.4"), m("1000"), m("20.4"), std::nullopt}, kCutoff, at(2024, 1, 10, 12),
                                    settings("取整"));
  ASSERT_TRUE(whole.has_value());
  // 20.4 + 5 = 25.4 rounds whole to 25, and the arrears move by 25 − 20.4 = 4.6.
  EXPECT_EQ(whole->lateFee, m("25"));
  EXPECT_EQ(whole->arrears, m("1004.6"));
  // Without a cut-off the accrual returns no update, whereas the on-the-fly fee returns a zero
  // late fee.
  EXPECT_EQ(accruedLateFee(base, std::nullopt, at(2024, 6, 1), settings("取整")), std::nullopt);
}

TEST(LateFeeRules, AccrualCountsOnTheArrearsAsStoredUnlessTheLateFeeIsItsOwn) {
  // Rule A left 10 on arrears of 1000; 10 days late at 0.05 %: 10 × 1000 × 0.05 / 100 = 5.
  const AccruingItem byRuleA{m("10"), m("1000"), Money(), std::nullopt};
  // Nothing was last collected, so the new 5 replaces rule A's 10 instead of adding to it.
  const auto first = accruedLateFee(byRuleA, kCutoff, at(2024, 1, 10, 12), settings("角分"));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->lateFee, m("5"));
  EXPECT_EQ(first->arrears, m("995"));  // 1000 + (5 − 10)
  // Its own 5 on 995 counts on the 1000 it counted on: nothing more the same day,
  // 5.5 a day later, never late fee on late fee.
  const AccruingItem own{first->lateFee, first->arrears, Money(), std::nullopt, m("1000")};
  const auto again = accruedLateFee(own, kCutoff, at(2024, 1, 10, 18), settings("角分"));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->lateFee, m("5"));
  EXPECT_EQ(again->arrears, m("995"));
  const auto nextDay = accruedLateFee(own, kCutoff, at(2024, 1, 11, 9), settings("角分"));
  ASSERT_TRUE(nextDay.has_value());
  // Eleven days on 1000 give 5.5, and the arrears rise only by the 0.5 difference from the stored
  // fee.
  EXPECT_EQ(nextDay->lateFee, m("5.5"));
  EXPECT_EQ(nextDay->arrears, m("995.5"));
}

TEST(LateFeeRules, AnnualFeeIsAPercentOfTheHeatingFeeByTheModeAlone) {
  struct Case { const char *heatingFee, *mode, *lateFee; };
  for (const Case& c : {
           Case{"2580", "取整", "77"}, Case{"2580", "四舍五入", "77"}, Case{"2580", "角", "77.4"},
           Case{"2580", "角分", "77.4"}, Case{"2583", "角", "77.5"}, Case{"2583", "角分", "77.49"},
           Case{"2590", "取整", "77"}, Case{"2590", "四舍五入", "78"},  // 77.7
           Case{"1234.5678", "角分", "37.04"},                           // 37.037034 -> 37.0370 -> 37.04
           Case{"0", "取整", "0"},
       }) {
    SCOPED_TRACE(std::string(c.heatingFee) + " " + c.mode);
    // The percentage is 3. 2590 × 3 % = 77.7 shows 取整 cutting to 77 while 四舍五入 rounds to 78. 2583
    // gives 77.49, which 角 rounds to 77.5.
    EXPECT_EQ(annualLateFee(m(c.heatingFee), settings(c.mode, "3")), m(c.lateFee));
  }
}

TEST(LateFeeRules, EstimateStartsOnTheFirstFullDayAndKeepsTwoDecimals) {
  struct Case { const char* fee; QDateTime now; const char* estimate; };
  for (const Case& c : {Case{"2000", at(2024, 1, 10, 15), "10"}, Case{"2000", at(2023, 12, 31, 23), "0"},
                        Case{"2000", at(2024, 1, 1, 0), "1"}, Case{"987.65", at(2024, 1, 7, 8), "3.46"}}) {
    SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
    // Every case uses 取整, yet 987.65 over 7 days gives 3.46. The estimate rounds 3.456775 to cents
    // and ignores the mode.
    EXPECT_EQ(estimatedLateFee(m(c.fee), kCutoff, c.now, settings("取整")), m(c.estimate));
  }
  // A missing cut-off gives a zero estimate rather than no value.
  EXPECT_EQ(estimatedLateFee(m("2000"), std::nullopt, at(2024, 6, 1), settings("取整")), Money());
}

}  // namespace
}  // namespace hc
