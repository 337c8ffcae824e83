/*
 * Times the district and daily takings summaries on a company with a season of three payments per
 * customer. Each summary is alternated through timeInTurns with a bare scan of the rows it sums.
 * After timing, the summary's amount column is summed and compared with a direct SQL sum.
 * Mismatches go into a static failure list that each run clears first and verdict returns
 * afterwards, so verdict must follow its own run with no other summary run in between.
 */
#include "summaries_bench.h"


#include "company_generator.h"
#include "engine/summaries/daily_summary.h"
#include "engine/summaries/district_summary.h"
#include "payment_season.h"
#include "time_in_turns.h"
#include "platform/db/database.h"

namespace hc::bench {
namespace {

// A single list shared by both scenarios, created on first use.
QStringList& lastFailures() {
  static QStringList failures;
  return failures;
}

void expectEqual(qint64 got, qint64 want, const QString& what) {
  if (got != want) lastFailures().append(u"%1: %2, expected %3"_qs.arg(what).arg(got).arg(want));
}

void seasonCompany(Database& db, const CompanyShape& shape) {
  generateCompany(db, shape);
  generatePaymentSeason(db, 3 * shape.customers);
}

qint64 columnSum(const ResultTable& t, const QString& column) {
  qint64 sum = 0;
  // A row shorter than the column index adds 0, because value() returns a null variant when out of
  // range.
  for (const QVariantList& row : t.rows) sum += row.value(t.columnIndex(column)).toLongLong();
  return sum;
}

ScenarioResult districtSummary(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  seasonCompany(db, shape);
  // Both year bounds are the current year; the first field is left unset.
  const DistrictTakingsFilter filter{std::nullopt, shape.currentYear, shape.currentYear};
  const QVariantMap year{{u"y"_qs, shape.currentYear}};
  ResultTable summary;
  ScenarioResult result;
  // The same rows read once, summed without grouping or joining.
  timeInTurns(watch, result, [&] { summary = districtTakings(db, filter); }, [&] {
    db.select(u"select sum(交费金额) from 交费明细表 where 交费年度=:y"_qs, year);
    db.select(u"select sum(欠费金额) from 欠费明细表 where 交费年度=:y"_qs, year);
    db.select(u"select sum(热费金额+开户费+应收停供费+应收撤网费+应收占网费+滞纳金+开户滞纳金-优惠金额-减免金额-开户减免) "
              "from 客户资料"_qs);
  });
  // Both sides are whole numbers; the CAST makes the SQL sum a BIGINT before it is read.
  expectEqual(columnSum(summary, u"交费金额"_qs),
              db.scalar(u"select CAST(sum(交费金额) AS BIGINT) from 交费明细表 where 交费年度=:y"_qs, year).toLongLong(),
              u"payments of the year"_qs);
  expectEqual(columnSum(summary, u"欠费金额"_qs),
              db.scalar(u"select CAST(sum(欠费金额) AS BIGINT) from 欠费明细表 where 交费年度=:y"_qs, year).toLongLong(),
              u"arrears of the year"_qs);
  // Counts the year's payments, the year's arrears and every customer, the same three tables the
  // floor scans.
  result.rows = db.scalar(u"select (select count(*) from 交费明细表 where 交费年度=:y) + "
                          "(select count(*) from 欠费明细表 where 交费年度=:y) + (select count(*) from 客户资料)"_qs,
                          year)
                    .toLongLong();
  result.floor.rows = result.rows;
  return result;
}

ScenarioResult dailySummary(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  seasonCompany(db, shape);
  // Picks the month with the most payments; on a tie, the earlier month wins, because the month
  // column sorts second.
  const QString month =
      db.scalar(u"select substr(交费日期,1,7) from 交费明细表 group by substr(交费日期,1,7) order by count(*) desc, 1 limit 1"_qs)
          .toString();
  // The last day is the first of the next month minus one day, so it is the 30th for a 30-day
  // month and the 28th or 29th for February.
  const QDate first = QDate::fromString(month + u"-01"_qs, Qt::ISODate);
  const DayRange days{first, first.addMonths(1).addDays(-1)};
  // The bounds are passed as ISO text, the same form substr reads the month from.
  const QVariantMap range{{u"a"_qs, first.toString(Qt::ISODate)}, {u"b"_qs, days.to.toString(Qt::ISODate)}};
  ResultTable summary;
  ScenarioResult result;
  // Read and summed in the engine, as the summary is: handing every row to the program would flatter it.
  timeInTurns(watch, result, [&] { summary = dailyTakings(db, days, std::nullopt); }, [&] {
    db.select(u"select count(交费日期), sum(交费金额) from 交费明细表 where 交费日期 between :a and :b"_qs, range);
  });
  expectEqual(columnSum(summary, u"交费金额"_qs),
              db.scalar(u"select CAST(sum(交费金额) AS BIGINT) from 交费明细表 where 交费日期 between :a and :b"_qs, range)
                  .toLongLong(),
              u"payments of the month"_qs);
  // The row count is taken over the same range as the floor's scan, so figure and floor cover
  // equal rows.
  result.rows =
      db.scalar(u"select count(*) from 交费明细表 where 交费日期 between :a and :b"_qs, range).toLongLong();
  result.floor.rows = result.rows;
  return result;
}

// Returns what the last summary run recorded; the database is not used.
Verdict verdict(Database&, const CompanyShape&) { return {lastFailures(), {}}; }

}  // namespace

QList<Scenario> summariesScenarios() {
  return {
      {u"district-summary"_qs, districtSummary, verdict},
      {u"daily-summary"_qs, dailySummary, verdict},
  };
}

}  // namespace hc::bench
