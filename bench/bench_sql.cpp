/*
 * Builds SQL text fragments for date arithmetic and key-sequence repair, choosing PostgreSQL or
 * SQLite syntax from the dialect; the arguments are spliced in as expressions, not bound.
 */
#include "bench_sql.h"

namespace hc::bench {

QString isoDatePlusDays(const Dialect& dialect, const QString& isoDate, const QString& days) {
  if (dialect.isPostgres())
    return QStringLiteral("to_char(CAST(%1 AS DATE) + CAST(%2 AS INTEGER), 'YYYY-MM-DD')").arg(isoDate, days);
  // SQLite's date() takes a modifier such as '+12 days', built here by concatenation.
  return QStringLiteral("date(%1, '+' || CAST(%2 AS TEXT) || ' days')").arg(isoDate, days);
}

QString isoDaysBetween(const Dialect& dialect, const QString& fromDate, const QString& toDate) {
  // The placeholders are reversed so the result is toDate minus fromDate: 2024-10-01 to 2024-10-11
  // gives 10.
  if (dialect.isPostgres()) return QStringLiteral("(CAST(%2 AS DATE) - CAST(%1 AS DATE))").arg(fromDate, toDate);
  return QStringLiteral("CAST(julianday(%2) - julianday(%1) AS INTEGER)").arg(fromDate, toDate);
}

QString syncKeyGenerator(const Dialect& dialect, const QString& table, const QString& keyColumn) {
  // An empty statement tells the caller there is nothing to run.
  if (!dialect.isPostgres()) return {};
  // Unquoted identifiers are folded to lower case by PostgreSQL.
  return QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), (SELECT max(%3) FROM %1))")
      .arg(table, keyColumn.toLower(), keyColumn);
}

}  // namespace hc::bench
