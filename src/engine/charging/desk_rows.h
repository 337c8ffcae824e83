#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "platform/money/money.h"

namespace hc {

class Database;

// Small pieces the charging desk's reads and writes share.

// A stored money column; NULL reads as 0.
inline Money moneyOf(const QVariant& v) { return Money::fromRaw(v.toLongLong()); }

// A stored date: ISO text, or older text with '/' or '.' between the parts, a
// time after it ignored. nullopt when empty or not a date.
std::optional<QDate> storedDate(const QVariant& v);

// The customer row of a charge year: 客户资料 for the current year (or no
// year), else the 历史客户资料 row of that year.
struct CustomerYearRow {
  QString table;
  QString where;  // " where ..." with named parameters
  QVariantMap params;
  QString chosenBy;  // the session's current year the row was chosen by
};
CustomerYearRow customerYearRow(const QString& address, const QString& year, const QString& currentYear);

// "update <row> set <sets>" on that row with `params` added to its keys.
// Call it under the payment lock: it throws DbError with kYearChangedMessage,
// writing nothing, when the current year is no longer the one the row was
// chosen by (another workstation changed the year since this one logged in).
int updateCustomerYearRow(Database& db, const CustomerYearRow& row, const QString& sets, QVariantMap params);

}  // namespace hc
