/*
 * Runs three read scenarios on a generated company: the list of one heating station with its
 * money-column footer, the per-region summary of the current year, and the export of every current
 * customer to a workbook. Each run generates the company again and times only the engine's work.
 * It then checks the result against direct SQL counts and sums, and gives a bare read of the same
 * rows as its floor. Failures and an optional summary go into function-local statics that the
 * shared verdict reads afterwards. Each run clears the failures, and verdict clears the summary.
 */
#include "customer_list_bench.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <ctime>

#include "company_generator.h"
#include "engine/core/schema.h"
#include "engine/customerlist/customer_list_export.h"
#include "engine/customerlist/customer_search.h"
#include "engine/customerlist/region_summary.h"
#include "platform/db/database.h"
#include "platform/money/money.h"

namespace hc::bench {
namespace {

const QString kHeadquarters = u"总部"_qs;

// The station of the customer with the lowest id; this is the station the list searches.
QString firstStation(Database& db) {
  return db.scalar(u"select 客户地区 from 客户资料 order by id limit 1"_qs).toString();
}

// Wraps a read in a timer and returns its seconds, so the floor counts only the read and not how
// the result is used.
template <typename Read>
std::function<double(Database&)> timedFloor(Read read) {
  return [read](Database& db) {
    QElapsedTimer timer;
    timer.start();
    read(db);
    return double(timer.nsecsElapsed()) / 1e9;
  };
}

// The footer of the list: exact sums of its money columns, as the grid forms them.
QHash<QString, Money> footerSums(const ResultTable& rows) {
  // Keeps only the columns that columnKind calls Money for 客户资料; the other columns get no footer.
  QList<int> columns;
  for (int i = 0; i < rows.columns.size(); ++i)
    if (columnKind(u"客户资料"_qs, rows.columns[i]) == ColumnKind::Money) columns.append(i);
  QList<Money> sums(columns.size());
  for (const QVariantList& row : rows.rows)
    for (int c = 0; c < columns.size(); ++c) sums[c] += Money::fromRaw(row.at(columns[c]).toLongLong());
  QHash<QString, Money> byName;
  for (int c = 0; c < columns.size(); ++c) byName.insert(rows.columns[columns[c]], sums[c]);
  return byName;
}

// What the last run found wrong, and what it adds to its figure, for its verdict.
QStringList& lastFailures() {
  // Shared by all three scenarios; each run clears the failures before it generates the company.
  static QStringList failures;
  return failures;
}
QString& lastSummary() {
  static QString summary;
  return summary;
}

void expectEqual(qint64 got, qint64 want, const QString& what) {
  if (got != want) lastFailures().append(u"%1: %2, expected %3"_qs.arg(what).arg(got).arg(want));
}

ScenarioResult listStation(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  generateCompany(db, shape);
  CustomerListFilter filter;
  filter.region = firstStation(db);
  ResultTable rows;
  QHash<QString, Money> sums;
  // The footer is summed inside the timed block because the grid forms it as part of showing the
  // list.
  watch.time([&] {
    rows = searchCurrentCustomers(db, filter, kHeadquarters);
    sums = footerSums(rows);
  });
  const QVariantMap station{{u"r"_qs, filter.region}};
  expectEqual(rows.rowCount(), db.scalar(u"select count(*) from 客户资料 where 客户地区=:r"_qs, station).toLongLong(),
              u"rows of the station"_qs);
  // The CAST makes both engines return an integer, which is compared with the raw footer sum.
  expectEqual(sums.value(u"热费金额"_qs).raw(),
              db.scalar(u"select CAST(sum(热费金额) AS BIGINT) from 客户资料 where 客户地区=:r"_qs, station).toLongLong(),
              u"footer of 热费金额"_qs);
  ScenarioResult result;
  result.rows = rows.rowCount();
  result.floor.rows = result.rows;
  // The floor is a plain select of the same station's rows.
  result.floor.measure = timedFloor([station](Database& d) {
    d.select(u"select * from 客户资料 where 客户地区=:r"_qs, station);
  });
  return result;
}

ScenarioResult summariseRegions(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  generateCompany(db, shape);
  ResultTable summary;
  watch.time([&] { summary = regionSummary(db, shape.currentYear, shape.currentYear); });
  qint64 households = 0;
  // Column 1 of each summary row is read as that region's households. Their total must equal the
  // customer count.
  for (const QVariantList& row : summary.rows) households += row.value(1).toLongLong();
  expectEqual(households, db.scalar(u"select count(*) from 客户资料"_qs).toLongLong(), u"households summed"_qs);
  ScenarioResult result;
  result.rows = households;
  result.floor.rows = households;
  // The rows it reads, each scanned once without grouping or joining.
  const QVariantMap year{{u"y"_qs, shape.currentYear}};
  // The floor is one aggregate pass over the customers, plus this year's sums of arrears and
  // payments.
  result.floor.measure = timedFloor([year](Database& d) {
    d.select(u"select count(*), sum(供热面积), sum(热费金额), sum(优惠金额), sum(减免金额), sum(应收停供费), "
             "sum(应收占网费), sum(滞纳金), sum(物业费减免) from 客户资料"_qs);
    d.select(u"select sum(欠费金额) from 欠费明细表 where 交费年度=:y"_qs, year);
    d.select(u"select sum(交费金额) from 交费明细表 where 交费年度=:y"_qs, year);
  });
  return result;
}

// CPU seconds this process has used: on a busy machine the time of the
// writer's own work, which the clock on the wall does not show.
double processCpuSeconds() {
  timespec t{};
  // The process CPU clock adds up the time of all threads of this process.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

ScenarioResult exportCustomers(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  generateCompany(db, shape);
  QTemporaryDir dir;
  QElapsedTimer part;
  // One timer started at the top of the block marks three parts: the search ends at
  // searchNanoseconds, the rows at rowsNanoseconds, and packing lasts until the timer is read
  // after the block.
  qint64 searchNanoseconds = 0, rowsNanoseconds = 0;
  double searchCpu = 0, writeCpu = 0;
  const QString path = dir.filePath(u"客户资料.xlsx"_qs);
  qint64 rows = 0;
  watch.time([&] {
    part.start();
    const double start = processCpuSeconds();
    const ResultTable all = searchCurrentCustomers(db, {}, kHeadquarters);
    searchNanoseconds = part.nsecsElapsed();
    searchCpu = processCpuSeconds() - start;
    rows = all.rowCount();
    // Rows are packed as they are written; the last progress call comes
    // after the last row, before the end of the file is packed and synced.
    writeCustomerListWorkbook(path, all, CustomerListExport::Current, [&](qint64 written, qint64 total) {
      // If no call reports written == total, rowsNanoseconds stays 0, and the rows figure becomes
      // negative while the packing figure covers the whole block.
      if (written == total) rowsNanoseconds = part.nsecsElapsed();
      return true;
    });
    // The writing CPU is the CPU used since start, minus the search's share.
    writeCpu = processCpuSeconds() - start - searchCpu;
  });
  const auto secondsText = [](qint64 nanoseconds) { return QString::number(double(nanoseconds) / 1e9, 'f', 3); };
  // The timer is read once more after the timed block. For example, a search done at 1.2 s, rows
  // done at 3.0 s and a final read at 3.5 s print 1.200, 1.800 and 0.500.
  lastSummary() = u"search %1 s, rows %2 s, packing %3 s; cpu of this process: search %4 s, writing %5 s"_qs
                      .arg(secondsText(searchNanoseconds), secondsText(rowsNanoseconds - searchNanoseconds),
                           secondsText(part.nsecsElapsed() - rowsNanoseconds), QString::number(searchCpu, 'f', 3),
                           QString::number(writeCpu, 'f', 3));
  expectEqual(rows, db.scalar(u"select count(*) from 客户资料"_qs).toLongLong(), u"rows exported"_qs);
  // A missing file reports size 0 and so counts as no workbook written.
  if (QFileInfo(path).size() <= 0) lastFailures().append(u"no workbook written"_qs);
  ScenarioResult result;
  result.rows = rows;
  result.floor.rows = rows;
  result.floor.measure = timedFloor([](Database& d) { d.select(u"select * from 客户资料"_qs); });
  return result;
}

Verdict verdict(Database&, const CompanyShape&) {
  // Clearing the summary keeps list-station and region-summary, which set none, from reporting
  // export-customers' text.
  Verdict v{lastFailures(), lastSummary()};
  lastSummary().clear();
  return v;
}

}  // namespace

// All three scenarios share one verdict, which reads what the run just before it left.
QList<Scenario> customerListScenarios() {
  return {
      {u"list-station"_qs, listStation, verdict},
      {u"region-summary"_qs, summariseRegions, verdict},
      {u"export-customers"_qs, exportCustomers, verdict},
  };
}

}  // namespace hc::bench
