#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// 收费截止日期 may be edited with right1 position 13.
constexpr int kDeadlineEditColumn = 1;
constexpr int kDeadlineEditPosition = 13;

// The date columns of 收费年度, in the window's order (the label 收费年度 comes first).
const QStringList& chargeYearDateColumns();

// Every row of 收费年度 in label order: the label, then the date columns.
ResultTable chargeYearRows(Database& db);

// One year's dates as edited: ISO text or empty, in chargeYearDateColumns() order.
struct ChargeYearDates {
  QString year;
  QStringList dates;
};

// Saves the edited dates of the years in one transaction. The labels are never
// changed. Refused, nothing written, when a date is not a date, a year does not
// exist, or the deadline changed without the right.
QString saveChargeYearDates(Database& db, const QList<ChargeYearDates>& years, const Session& session);

}  // namespace hc
