#pragma once

#include <QString>

#include "platform/db/dialect.h"

namespace hc::bench {

// The engine differences the generator needs; candidates for Dialect.

// The ISO date text "yyyy-mm-dd" `days` days after the ISO date `isoDate`
// (both SQL expressions; days a non-negative whole number).
QString isoDatePlusDays(const Dialect& dialect, const QString& isoDate, const QString& days);

// The whole days from the ISO date `fromDate` to the ISO date `toDate` (both SQL
// expressions).
QString isoDaysBetween(const Dialect& dialect, const QString& fromDate, const QString& toDate);

// After rows were inserted with explicit keys: the statement that moves the
// key generator past the largest key, so later inserts get fresh keys. Empty on
// SQLite, whose AUTOINCREMENT follows explicit keys by itself. The names are the
// schema's own identifiers.
QString syncKeyGenerator(const Dialect& dialect, const QString& table, const QString& keyColumn);

}  // namespace hc::bench
