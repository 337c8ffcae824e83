/*
 * Exercises the summary functions over the company built by fillSummariesCompany: district takings
 * and areas, daily takings, closing a day and splitting a day's takings by operator and payment
 * method. Each parameterised test runs on both engines. SetUp fills the company, sets the database
 * year to 2026 and acts as administrator, with operator 甲 holding every right. Results are
 * flattened by rowsOf into pipe-joined text, so one expectation checks every row, their order and
 * how the money is printed.
 */
#include <gtest/gtest.h>

#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "engine/summaries/daily_closing.h"
#include "engine/summaries/daily_summary.h"
#include "engine/summaries/district_summary.h"
#include "engine/summaries/takings_split.h"
#include "support/fixtures.h"
#include "summaries_fixture.h"

namespace hc {
namespace {

// Each row as "station/district:amounts" with amounts in plain money text, for whole-table comparisons.
QStringList rowsOf(const ResultTable& t, const QStringList& moneyColumns) {
  QStringList out;
  for (const QVariantList& row : t.rows) {
    QStringList cells;
    for (int i = 0; i < t.columns.size(); ++i) {
      const QVariant& v = row[i];
      // Cells of columns named in moneyColumns hold raw integer money and print through Money, so
      // a row reads like "站A|幸福小区|3000|500|3500|0". Other cells print as plain QVariant text.
      cells << (moneyColumns.contains(t.columns[i]) ? Money::fromRaw(v.toLongLong()).toString() : v.toString());
    }
    out << cells.join(u'|');
  }
  return out;
}

// These are the money columns of districtTakings, in the order they follow station and district in
// each row.
const QStringList kTakings{u"交费金额"_qs, u"欠费金额"_qs, u"应收金额"_qs, u"不收热费"_qs};

class SummariesTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    // Stops when the base setup failed or skipped the test, because there is then no schema to
    // fill.
    if (HasFatalFailure() || IsSkipped()) return;
    test::fillSummariesCompany(db());
    setDatabaseYear(u"2026"_qs);
    actAsAdministrator();
    addOperatorWithEveryRight(u"甲"_qs);
  }
  // The query options are the optional day range, the optional year and the current year 2026.
  QStringList takings(std::optional<QString> year, std::optional<DayRange> days = std::nullopt) {
    return rowsOf(districtTakings(db(), {days, year, u"2026"_qs}), kTakings);
  }
};

// Trace for 站A/幸福小区 in 2026: paid is 1000+2000=3000, owing is A2's item of 500, and receivable is
// 3000+500=3500. In 2025 receivable is 2800+20=2820. Without a year the paid amounts add to
// 3000+2820=5820. With only 11-03, paid drops to 2000 while receivable stays 3500.
TEST_P(SummariesTest, DistrictTakingsKeepEachStationsDistrictApartByYearBox) {
  // A district name under two stations is two rows, each with only its own station's figures.
  EXPECT_EQ(takings(u"2026"_qs), (QStringList{u"站A|幸福小区|3000|500|3500|0"_qs, u"站A|空小区|0|0|0|0"_qs,
                                              u"站B|幸福小区|200|0|200|0"_qs}));
  // An earlier year reads the archive.
  EXPECT_EQ(takings(u"2025"_qs), (QStringList{u"站A|幸福小区|2820|0|2820|0"_qs, u"站A|空小区|0|0|0|0"_qs,
                                              u"站B|幸福小区|0|0|0|0"_qs}));
  // Without a year: every archived year and the current one.
  EXPECT_EQ(takings(std::nullopt), (QStringList{u"站A|幸福小区|5820|500|6320|0"_qs, u"站A|空小区|0|0|0|0"_qs,
                                                u"站B|幸福小区|200|0|200|0"_qs}));
  // The day range narrows the payments only.
  EXPECT_EQ(takings(u"2026"_qs, DayRange{QDate(2026, 11, 3), QDate(2026, 11, 3)}),
            (QStringList{u"站A|幸福小区|2000|500|3500|0"_qs, u"站A|空小区|0|0|0|0"_qs, u"站B|幸福小区|200|0|200|0"_qs}));
}

TEST_P(SummariesTest, EveryPaymentLandsInOneDistrictRowAndTheTotalIsTheDailyTotal) {
  // Trace: 空小区 has only 站A, so O1 (empty station) and O2 ("站 A") land there: 100.12+200.5=300.62,
  // and O6 adds 700 owing. O3, O4 and O5 each get a （未分区） row.
  test::addOddlyPlacedRows(db());
  // A missing or misspelt station goes to the only station of its district name;
  // what fits no district row, or a name under two stations, gets a row of its own.
  EXPECT_EQ(takings(u"2026"_qs), (QStringList{u"站A|幸福小区|3000|500|3500|0"_qs, u"站A|空小区|300.62|700|700|0"_qs,
                                              u"站B|幸福小区|200|0|200|0"_qs, u"（未分区）||50|0|0|0"_qs,
                                              u"（未分区）|幸福小区|300.01|0|0|0"_qs,
                                              u"（未分区）|无名小区|400.23|0|0|0"_qs}));
  auto total = [](const ResultTable& t) {
    Money sum;
    const int paid = t.columnIndex(u"交费金额"_qs);
    for (const QVariantList& row : t.rows) sum += Money::fromRaw(row[paid].toLongLong());
    return sum;
  };
  // For no range, a single day and all of November, the paid column of every district row must add
  // up to dailyTakings' total. A non-zero total keeps an empty result from passing.
  const std::optional<DayRange> ranges[] = {std::nullopt, DayRange{QDate(2026, 11, 3), QDate(2026, 11, 3)},
                                            DayRange{QDate(2026, 11, 1), QDate(2026, 11, 30)}};
  for (const std::optional<DayRange>& days : ranges) {
    const Money daily = total(dailyTakings(db(), days, std::nullopt));
    EXPECT_EQ(total(districtTakings(db(), {days, std::nullopt, u"2026"_qs})), daily) << daily.toString().toStdString();
    EXPECT_FALSE(daily.isZero());
  }
}

TEST_P(SummariesTest, DistrictRowThatDoesNotAddUpIsFlagged) {
  // Households stopped or not connected keep a heating fee on their row but get no item.
  for (const auto& [address, status] : {std::pair{u"S1"_qs, u"停供"_qs}, std::pair{u"U1"_qs, u"未联网"_qs}})
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,客户地区,小区名称,热费金额,是否欠费,当前状态) "
              "values (:a,:a,'站B','幸福小区',:x,'否',:s)"_qs,
              {{u"a"_qs, address}, {u"s"_qs, status}, {u"x"_qs, Money::fromInteger(800).toVariant()}});
  ResultTable t = districtTakings(db(), {std::nullopt, u"2026"_qs, u"2026"_qs});
  // S1 and U1 add 800 each to receivable: 250-50+1600=1800. The 1600 also shows in the last
  // column, and the row still balances.
  EXPECT_EQ(rowsOf(t, kTakings).at(2), u"站B|幸福小区|200|0|1800|1600"_qs);
  for (int row : {0, 1, 2}) EXPECT_FALSE(districtTakingsMismatch(t, row)) << row;
  // A2 is charged 600 but owes 500 and paid nothing: 100 is missing.
  db().exec(u"update 客户资料 set 热费金额=:x where 联系地址='A2'"_qs, {{u"x"_qs, Money::fromInteger(600).toVariant()}});
  t = districtTakings(db(), {std::nullopt, u"2026"_qs, u"2026"_qs});
  // Receivable becomes 3000+600=3600, while paid 3000 plus owing 500 is only 3500.
  EXPECT_TRUE(districtTakingsMismatch(t, 0));  // receivable 3600
  EXPECT_FALSE(districtTakingsMismatch(t, 2));
}

TEST_P(SummariesTest, DistrictAreasGiveThePaidShareAndZeroWithoutArea) {
  const QStringList money{u"已收面积"_qs, u"总面积"_qs, u"已收面积百分比"_qs};
  // 1200 of 1600 is 75 %; 100 of 300 is kept at four decimals; no area is 0 %.
  EXPECT_EQ(rowsOf(districtAreas(db(), u"2026"_qs, u"2026"_qs), money),
            (QStringList{u"站A|幸福小区|1200|1600|75"_qs, u"站A|空小区|0|0|0"_qs, u"站B|幸福小区|100|300|33.3333"_qs}));
  // The 2025 archive holds only A1, so there is one district row, fully paid.
  EXPECT_EQ(rowsOf(districtAreas(db(), u"2025"_qs, u"2026"_qs), money), QStringList{u"站A|幸福小区|1000|1000|100"_qs});
}

TEST_P(SummariesTest, DailyTakingsByRangeAndDistrict) {
  const QStringList money{u"交费金额"_qs};
  const DayRange november{QDate(2026, 11, 1), QDate(2026, 11, 30)};
  struct Case {
    std::optional<DayRange> days;
    std::optional<QString> district;
    QStringList expected;
  };
  // The 11-03 day sums A1's 2000 and B1's 200 to 2200. 空小区 has no payments. The quoted name
  // matches no district and runs no SQL.
  const Case cases[] = {
      {std::nullopt, std::nullopt, {u"2025-11-05|2820"_qs, u"2026-11-02|1000"_qs, u"2026-11-03|2200"_qs}},
      {november, std::nullopt, {u"2026-11-02|1000"_qs, u"2026-11-03|2200"_qs}},
      {DayRange{QDate(2026, 11, 3), QDate(2026, 11, 3)}, u"幸福小区"_qs, {u"2026-11-03|2200"_qs}},
      {november, u"空小区"_qs, {}},
      // A name with quotes and wildcards is matched as typed.
      {std::nullopt, u"幸福%' or '1'='1"_qs, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rowsOf(dailyTakings(db(), c.days, c.district), money), c.expected) << c.expected.join(u',').toStdString();
}

TEST_P(SummariesTest, ClosingADayTwiceIsToldAndThePaymentOfThatDayIsRefused) {
  const QDate day(2026, 11, 4);
  EXPECT_EQ(closeDay(db(), day).kind, DayClosing::Kind::Closed);
  const DayClosing again = closeDay(db(), day);
  EXPECT_EQ(again.kind, DayClosing::Kind::AlreadyClosed);
  EXPECT_EQ(again.message, u"2026-11-04已经结过账了，不需要重复结账"_qs);
  // Closing the same day twice leaves a single closing record.
  EXPECT_EQ(db().scalar(u"select count(*) from 每日结账记录"_qs).toLongLong(), 1);
  EXPECT_TRUE(isTakingsClosed(db(), day));
  EXPECT_FALSE(isTakingsClosed(db(), day.addDays(1)));

  PaymentRequest r;
  r.address = u"A2"_qs;
  r.itemNumber = db().scalar(u"select 编号 from 欠费明细表 where 联系地址='A2'"_qs).toLongLong();
  r.chargeYear = u"2026"_qs;
  r.shownArrears = Money::fromInteger(500);
  r.amountText = u"500"_qs;
  r.chargeDate = day;
  const qint64 paymentsBefore = db().scalar(u"select count(*) from 交费明细表"_qs).toLongLong();
  // A payment dated on the closed day is refused, and no payment row is written.
  const PaymentOutcome outcome = takePayment(db(), r, {u"甲"_qs, u"2026"_qs, day});
  EXPECT_EQ(outcome.kind, PaymentOutcome::Kind::Refused);
  EXPECT_TRUE(outcome.message.endsWith(u"已经结账完毕，不能收费了"_qs)) << outcome.message.toStdString();
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toLongLong(), paymentsBefore);
  // The next day still takes payments.
  r.chargeDate = day.addDays(1);
  // Only chargeDate moves; the session argument still carries the closed day, so the refusal
  // follows the payment's own date.
  const PaymentOutcome next = takePayment(db(), r, {u"甲"_qs, u"2026"_qs, day});
  EXPECT_TRUE(next.taken()) << next.message.toStdString();
}

TEST_P(SummariesTest, TakingsOfADaySplitByOperatorAndMethodAddUp) {
  test::addPaymentsByMethod(db());
  const QStringList money{u"交费金额"_qs, u"现金"_qs, u"银行卡"_qs, u"转账"_qs, u"汇款"_qs, u"支票"_qs, u"未分方式"_qs};
  const DayRange day{QDate(2026, 11, 4), QDate(2026, 11, 4)};
  // operator|rows|paid|cash|card|transfer|remittance|cheque|unsplit
  EXPECT_EQ(rowsOf(takingsByOperator(db(), day, std::nullopt), money),
            (QStringList{u"丙|1|88.8|0|0|0|0|0|88.8"_qs, u"乙|2|1120.75|0|0|120.25|0|0|1000.5"_qs,
                         u"甲|3|500|200|250|0|0|50|0"_qs, u"（未记录）|1|66.6|0|0|0|66.6|0|0"_qs}));
  EXPECT_EQ(rowsOf(takingsByOperator(db(), day, u"空小区"_qs), money),
            QStringList{u"乙|1|1000.5|0|0|0|0|0|1000.5"_qs});
  // The fixture's own payments, without operator or methods, stay whole as unsplit.
  EXPECT_EQ(rowsOf(takingsByOperator(db(), DayRange{QDate(2026, 11, 2), QDate(2026, 11, 3)}, std::nullopt), money),
            QStringList{u"（未记录）|3|3200|0|0|0|0|0|3200"_qs});
}

HC_ON_BOTH_ENGINES(SummariesTest);

TEST(DayRangeTest, EndBeforeStartIsRefused) {
  // A one-day range is accepted. An end before the start, or an invalid start date, is refused.
  EXPECT_FALSE(dayRangeRefusal({QDate(2026, 11, 1), QDate(2026, 11, 1)}));
  EXPECT_TRUE(dayRangeRefusal({QDate(2026, 11, 2), QDate(2026, 11, 1)}));
  EXPECT_TRUE(dayRangeRefusal({QDate(), QDate(2026, 11, 1)}));
}

}  // namespace
}  // namespace hc
