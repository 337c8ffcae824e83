/*
 * Checks the desk's two late-fee paths under the days-times-percent formula.
 * refreshOnTheFlyLateFee recomputes an item's late fee when the charging window loads it, from the
 * figures the window showed. accrueLateFeeOnChoice adds what has built up since the cut-off or the
 * last payment when an item is chosen. Both store the late fee and arrears on the item, and the
 * refresh also updates the customer row of the item's year. Neither writes anything under another
 * formula or for an item no longer stored. Negative arrears are written with a run-log entry, and
 * a failing log entry rolls the late fee back.
 */
#include <gtest/gtest.h>

#include "desk_fixture.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

using test::m;

const QDate kCutoff(2025, 12, 31);
// Ten days after the cut-off at 0.05 % a day, arrears of 2000 give 2000 × 0.0005 × 10 = 10.
const QDateTime kTenDaysLate(QDate(2026, 1, 10), QTime(15, 0));  // D = 10

// 0.05 % per late day, truncated to whole units by 取整.
LateFeeSettings byDays() {
  LateFeeSettings s;
  s.zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
  s.zhinajin_baifenbi = m("0.05");
  s.jisuan_jingdu = u"取整"_qs;
  return s;
}

class DeskLateFeesTest : public test::DeskTest {
 protected:
  LateFeeRefresh refresh(qint64 number, ChargedItem figures, const QString& action = u"产生负数4"_qs,
                         const QString& remark = {}, const LateFeeSettings& settings = byDays()) {
    // If the item is no longer stored, a bare DeskItem with only its number and address stands in,
    // so the refresh still runs.
    const std::optional<DeskItem> shown = openItem(db(), kAddress, number);
    return refreshOnTheFlyLateFee(db(), shown.value_or(DeskItem{number, kAddress}), figures, kCutoff, kTenDaysLate,
                                  settings, kCurrent, action, remark);
  }
  std::optional<LateFeeUpdate> accrue(qint64 number, const QDateTime& now,
                                      const std::optional<QDate>& lastPayment = std::nullopt,
                                      const LateFeeSettings& settings = byDays()) {
    // openItem is dereferenced, so the item must still exist when this is called.
    return accrueLateFeeOnChoice(db(), *openItem(db(), kAddress, number), lastPayment, kCutoff, now, settings);
  }
  qint64 logged(const QString& action, const QString& remark = {}) {
    // coalesce lets a null remark match the empty default.
    return db().scalar(u"select count(*) from 运行日志 where 行为=:x and coalesce(备注,'')=:r"_qs,
                       {{u"x"_qs, action}, {u"r"_qs, remark}})
        .toLongLong();
  }
  void setItem(qint64 number, const char* lateFee, const char* lastCollected) {
    db().exec(u"update 欠费明细表 set 滞纳金=:l, 上次收取滞纳金=:k where 编号=:n"_qs,
              {{u"l"_qs, m(lateFee).toVariant()}, {u"k"_qs, m(lastCollected).toVariant()}, {u"n"_qs, number}});
  }
};

TEST_P(DeskLateFeesTest, OnTheFlyFeeStandsOnTheItemAndTheCustomerRowOfItsYear) {
  struct Case {
    QString year;
    QString feeName;
    const char16_t* customerColumn;
  };
  const Case cases[] = {
      {kCurrent, u"供暖年费"_qs, u"滞纳金"},
      {kCurrent, u"开户费"_qs, u"开户滞纳金"},
      {kArchived, u"供暖年费"_qs, u"滞纳金"},
      {kArchived, u"开户费"_qs, u"开户滞纳金"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year.toStdString() + " " + c.feeName.toStdString());
    const qint64 number = addItem(c.year, c.feeName, "2000", "1890");
    // F 2000, P 0.05, D 10: L = 10; arrears 2000 + 10 − 50 − 60.
    const ChargedItem shown{m("1890"), m("2000"), {}, m("50"), m("60")};
    const LateFeeRefresh first = refresh(number, shown);
    EXPECT_EQ(first.lateFee, m("10"));
    EXPECT_EQ(first.arrears, m("1900"));
    EXPECT_FALSE(first.itemRemoved);
    EXPECT_EQ(money(item(number), u"滞纳金"), m("10"));
    EXPECT_EQ(money(item(number), u"欠费金额"), m("1900"));
    EXPECT_EQ(money(customer(c.year), c.customerColumn), m("10"));
    // Loading the item again the same day gives the same figures.
    const LateFeeRefresh again = refresh(number, {m("1900"), m("2000"), {}, m("50"), m("60")});
    EXPECT_EQ(again.arrears, m("1900"));
    EXPECT_EQ(money(item(number), u"欠费金额"), m("1900"));
    // Customer columns are reset so each case sees exactly its own 10.
    db().exec(u"update 客户资料 set 滞纳金=0, 开户滞纳金=0"_qs);
    db().exec(u"update 历史客户资料 set 滞纳金=0, 开户滞纳金=0"_qs);
  }
  EXPECT_EQ(logged(u"产生负数4"_qs), 0);
}

TEST_P(DeskLateFeesTest, PaymentTakenMeanwhileIsNotUndone) {
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "2000");
  const ChargedItem shown{m("2000"), m("2000"), {}, {}, {}};
  // Another workstation takes 500 after the window read the item.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额) values (:a,:y,'供暖年费',:x)"_qs,
            {{u"a"_qs, kAddress}, {u"y"_qs, kCurrent}, {u"x"_qs, m("500").toVariant()}});
  db().exec(u"update 欠费明细表 set 欠费金额=:x where 编号=:n"_qs, {{u"x"_qs, m("1500").toVariant()}, {u"n"_qs, number}});
  // The stored 1500, not the shown 2000, is the base: 1500 + 10 = 1510.
  EXPECT_EQ(refresh(number, shown).arrears, m("1510"));
  EXPECT_EQ(money(item(number), u"欠费金额"), m("1510"));
}

TEST_P(DeskLateFeesTest, ItemThatOwesNothingGoes) {
  // Covered entirely by discount and reduction: no late fee, and arrears exactly 0.
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "300", "0");
  // 300 − 200 − 100 = 0, so the item is removed.
  const LateFeeRefresh out = refresh(number, {m("0"), m("300"), {}, m("200"), m("100")});
  EXPECT_TRUE(out.itemRemoved);
  EXPECT_EQ(out.lateFee, Money());
  EXPECT_EQ(out.arrears, Money());
  EXPECT_TRUE(item(number).isEmpty());
}

TEST_P(DeskLateFeesTest, SettlingAnItemClearsTheOwingFlagsOfItsYearAsAPaymentDoes) {
  db().exec(u"update 客户资料 set 是否欠费='是', 是否欠开户费='是'"_qs);
  db().exec(u"update 历史客户资料 set 是否欠费='是', 是否欠开户费='是'"_qs);
  for (const QString& year : {kCurrent, kArchived}) {
    SCOPED_TRACE(year.toStdString());
    const qint64 opening = addItem(year, u"开户费"_qs, "300", "0");
    const qint64 heating = addItem(year, u"供暖年费"_qs, "2000", "0");
    // Settling the opening item clears only the opening-fee flag of that year's customer row.
    ASSERT_TRUE(refresh(opening, {m("0"), m("300"), {}, m("300"), {}}).itemRemoved);
    EXPECT_EQ(customer(year).value(u"是否欠开户费"_qs).toString(), u"否"_qs);
    EXPECT_EQ(customer(year).value(u"是否欠费"_qs).toString(), u"是"_qs);  // the heating fee still owes
    ASSERT_TRUE(refresh(heating, {m("0"), m("2000"), {}, m("2000"), {}}).itemRemoved);
    EXPECT_EQ(customer(year).value(u"是否欠费"_qs).toString(), u"否"_qs);
  }
  // The other year's row was left alone by each.
  EXPECT_EQ(customer(kCurrent).value(u"是否欠费"_qs).toString(), u"否"_qs);
}

TEST_P(DeskLateFeesTest, NegativeArrearsAreLoggedWithTheCallersAction) {
  // L = 1.5 -> 1 (取整); arrears 300 + 1 − 400.
  const ChargedItem overReduced{m("300"), m("300"), {}, m("400"), {}};
  const QString remark = u"地址："_qs + kAddress;
  // Each action gets a fresh item, and the second pass also checks that the caller's remark is
  // logged.
  for (const auto& [action, note] : {std::pair{u"产生负数4"_qs, QString()}, std::pair{u"产生负数5"_qs, remark}}) {
    const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "300");
    EXPECT_EQ(refresh(number, overReduced, action, note).arrears, m("-99"));
    EXPECT_EQ(money(item(number), u"欠费金额"), m("-99"));
  }
  EXPECT_EQ(logged(u"产生负数4"_qs), 1);
  EXPECT_EQ(logged(u"产生负数5"_qs, remark), 1);
}

TEST_P(DeskLateFeesTest, NothingIsWrittenForAGoneItemOrWithoutTheDaysFormula) {
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "2000");
  LateFeeSettings annual = byDays();
  annual.zhinajin_gongshi = late_fee_formulas::kAnnualPercent;
  const ChargedItem shown{m("2000"), m("2000"), {}, {}, {}};
  const QStringList before = everything();

  // Under the annual formula the refresh returns the shown arrears with no late fee, and accrual
  // returns nothing.
  const LateFeeRefresh unchanged = refresh(number, shown, u"产生负数4"_qs, {}, annual);
  EXPECT_EQ(unchanged.arrears, m("2000"));
  EXPECT_EQ(unchanged.lateFee, Money());
  EXPECT_FALSE(accrue(number, kTenDaysLate, std::nullopt, annual));
  EXPECT_EQ(everything(), before);

  // loaded keeps the item as read before the deletion, so both calls get a real item that is no
  // longer stored.
  const DeskItem loaded = *openItem(db(), kAddress, number);
  db().exec(u"delete from 欠费明细表"_qs);
  const QStringList gone = everything();
  const LateFeeRefresh out = refreshOnTheFlyLateFee(db(), loaded, shown, kCutoff, kTenDaysLate, byDays(), kCurrent,
                                                    u"产生负数4"_qs, {});
  EXPECT_TRUE(out.itemGone);
  EXPECT_FALSE(accrueLateFeeOnChoice(db(), loaded, std::nullopt, kCutoff, kTenDaysLate, byDays()));
  EXPECT_EQ(everything(), gone);
}

TEST_P(DeskLateFeesTest, FailedLogEntryRollsTheLateFeeBack) {
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "300");
  db().exec(u"alter table 运行日志 rename to 运行日志_停用"_qs);
  const QVariantMap itemBefore = item(number);
  const QVariantMap customerBefore = customer(kCurrent);
  // 300 − 400 leaves negative arrears, which needs a log entry; with the log table renamed, the
  // call throws.
  EXPECT_THROW(refresh(number, {m("300"), m("300"), {}, m("400"), {}}), DbError);
  EXPECT_EQ(item(number), itemBefore);
  EXPECT_EQ(customer(kCurrent), customerBefore);
}

TEST_P(DeskLateFeesTest, AccrualStoresTheIncrementOnce) {
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "2000");
  // 2000 × 0.0005 × 10 days = 10, and arrears become 2000 + 10.
  const std::optional<LateFeeUpdate> out = accrue(number, kTenDaysLate);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->lateFee, m("10"));
  EXPECT_EQ(out->arrears, m("2010"));
  EXPECT_EQ(money(item(number), u"滞纳金"), m("10"));
  EXPECT_EQ(money(item(number), u"欠费金额"), m("2010"));

  const QStringList stored = everything();
  // Choosing the item again the same day returns nothing and stores nothing.
  EXPECT_FALSE(accrue(number, kTenDaysLate)) << "chosen again the same day";
  // Days count from a later payment: none yet on the day of the cut-off or of the payment.
  EXPECT_FALSE(accrue(number, QDateTime(kCutoff, QTime(18, 0))));
  EXPECT_FALSE(accrue(number, kTenDaysLate, kTenDaysLate.date()));
  EXPECT_EQ(everything(), stored);
}

TEST_P(DeskLateFeesTest, AccrualLeavingNegativeArrearsIsLogged) {
  // Arrears of −100 accrue nothing; the late fee returns to the collected 20.
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "2000", "-100");
  setItem(number, "0", "20");
  // Nothing accrues on negative arrears. Arrears move by the late-fee change, −100 + (20 − 0) =
  // −80, and that figure is logged.
  const std::optional<LateFeeUpdate> out = accrue(number, kTenDaysLate);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->lateFee, m("20"));
  EXPECT_EQ(out->arrears, m("-80"));
  EXPECT_EQ(money(item(number), u"欠费金额"), m("-80"));
  EXPECT_EQ(logged(u"产生负数2"_qs, u"地址："_qs + kAddress), 1);
}

TEST_P(DeskLateFeesTest, AccrualCountsOnTheArrearsNotOnTheLateFeeItLeftItself) {
  LateFeeSettings fen = byDays();
  fen.jisuan_jingdu = u"角分"_qs;
  // Rule A left a late fee of 10 on arrears of 1000.
  const qint64 number = addItem(kCurrent, u"供暖年费"_qs, "990", "1000");
  // A late fee of 10 stands with nothing collected yet.
  setItem(number, "10", "0");
  // 1000 × 0.0005 × 10 = 5 in 角分 mode; arrears become 1000 + (5 − 10) = 995.
  const std::optional<LateFeeUpdate> first = accrue(number, kTenDaysLate, std::nullopt, fen);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->lateFee, m("5"));  // 10 days × 1000 × 0.05 %
  EXPECT_EQ(first->arrears, m("995"));
  EXPECT_EQ(money(item(number), u"滞纳金"), m("5"));
  EXPECT_EQ(money(item(number), u"欠费金额"), m("995"));

  const QStringList stored = everything();
  EXPECT_FALSE(accrue(number, kTenDaysLate.addSecs(3600), std::nullopt, fen)) << "chosen again the same day";
  EXPECT_EQ(everything(), stored);
  // The next day counts 11 days; arrears become 995 + (5.5 − 5) = 995.5.
  const std::optional<LateFeeUpdate> nextDay = accrue(number, kTenDaysLate.addDays(1), std::nullopt, fen);
  ASSERT_TRUE(nextDay);
  EXPECT_EQ(nextDay->lateFee, m("5.5"));  // 11 days × 1000, not × 995
  EXPECT_EQ(nextDay->arrears, m("995.5"));

  // A part payment collects the late fee shown: from then on the arrears left are the base.
  db().exec(u"update 欠费明细表 set 欠费金额=:x, 上次收取滞纳金=:k where 编号=:n"_qs,
            {{u"x"_qs, m("500").toVariant()}, {u"k"_qs, m("5.5").toVariant()}, {u"n"_qs, number}});
  const QDate paidOn = kTenDaysLate.date().addDays(1);
  // The payment was on 11 January and now is 21 January, so ten days count from the payment.
  // Arrears grow by 8 − 5.5 = 2.5, to 502.5.
  const std::optional<LateFeeUpdate> afterPayment = accrue(number, kTenDaysLate.addDays(11), paidOn, fen);
  ASSERT_TRUE(afterPayment);
  EXPECT_EQ(afterPayment->lateFee, m("8"));  // 5.5 + 10 days × 500 × 0.05 %
  EXPECT_EQ(afterPayment->arrears, m("502.5"));
}

HC_ON_BOTH_ENGINES(DeskLateFeesTest);

}  // namespace
}  // namespace hc
