/*
 * Builds a generated company with a season of payments, times the payment ledger query over the
 * busiest month of the current year, and sets a bare select of the same rows as its floor.
 * ledgerMonth also checks the ledger's row count and paid footer against direct SQL, but only
 * records mismatches; verify, called by the driver after the run, hands them back. Because
 * ledgerMonth clears that shared list first, verify reports only the latest run.
 */
#include "ledger_bench.h"

#include <QDate>
#include <QElapsedTimer>

#include "company_generator.h"
#include "engine/ledger/ledger_query.h"
#include "payment_season.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc::bench {
namespace {

// The season the ledger reads: three payments for every customer.
int seasonPayments(const CompanyShape& shape) { return 3 * shape.customers; }

// Shared between ledgerMonth and verify: the verdict is built in a separate call that cannot see
// the run's locals.
QStringList& lastFailures() {
  static QStringList failures;
  return failures;
}

void expectEqual(qint64 got, qint64 want, const QString& what) {
  if (got != want) lastFailures().append(u"%1: %2, expected %3"_qs.arg(what).arg(got).arg(want));
}

// The month of the current year with the most payments, as the ledger's filter.
LedgerFilter busiestMonth(Database& db, const QString& year) {
  // substr(…,1,7) keeps the year-month part of the ISO payment date; ties in count go to the
  // earliest month.
  const QString month = db.scalar(u"select substr(交费日期,1,7) as 月 from 交费明细表 where 交费年度=:y "
                                  "group by substr(交费日期,1,7) order by count(*) desc, 1 limit 1"_qs,
                                  {{u"y"_qs, year}})
                            .toString();
  const QDate first = QDate::fromString(month + u"-01"_qs, Qt::ISODate);
  LedgerFilter f;
  f.chargeYear = year;
  f.from = first;
  // The last day is the day before the next month's first, so QDate settles the month's length.
  f.to = first.addMonths(1).addDays(-1);
  return f;
}

ScenarioResult ledgerMonth(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  generateCompany(db, shape);
  generatePaymentSeason(db, seasonPayments(shape));
  const LedgerFilter filter = busiestMonth(db, shape.currentYear);
  LedgerRows rows;
  watch.time([&] { rows = ledgerRows(db, filter); });

  // The same bounds as the filter, as ISO text; "between" includes both ends, matching a whole
  // month.
  const QVariantMap range{{u"y"_qs, shape.currentYear}, {u"a"_qs, isoDate(*filter.from)}, {u"b"_qs, isoDate(*filter.to)}};
  const QString where = u" from 交费明细表 where 交费年度=:y and 交费日期 between :a and :b"_qs;
  expectEqual(rows.totals.count, db.scalar(u"select count(*)"_qs + where, range).toLongLong(), u"rows of the month"_qs);
  // Cast to BIGINT so the database sum compares with raw() in the same money units.
  expectEqual(rows.totals.paid.raw(), db.scalar(u"select CAST(sum(交费金额) AS BIGINT)"_qs + where, range).toLongLong(),
              u"footer of 交费金额"_qs);
  ScenarioResult result;
  result.rows = rows.totals.count;
  result.floor.rows = result.rows;
  // Captures range and where by value, since the floor is measured after this function returns.
  result.floor.measure = [range, where](Database& d) {
    QElapsedTimer timer;
    timer.start();
    d.select(u"select *"_qs + where, range);
    return double(timer.nsecsElapsed()) / 1e9;
  };
  return result;
}

Verdict verify(Database&, const CompanyShape&) { return {lastFailures(), {}}; }

}  // namespace

Scenario ledgerMonthScenario() { return {u"ledger-month"_qs, ledgerMonth, verify}; }

}  // namespace hc::bench
