/*
 * Checks whether a year's payment deadline is still ahead, and runs the yearly late-fee pass under
 * the customer-rows lock, refreshing table statistics afterwards.
 */
#include "engine/charging/annual_late_fee_run.h"

#include "engine/charging/charging_desk.h"
#include "engine/core/current_year_guard.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"
#include "platform/db/statistics.h"

namespace hc {

bool beforePaymentDeadline(Database& db, const QString& year, const QDateTime& now) {
  const std::optional<DeskYear> y = loadDeskYear(db, year);
  // The result is false when the year or its deadline is missing; it is true only for a negative
  // days-overdue count.
  return y && y->cutoff && daysOverdue(*y->cutoff, now) < 0;
}

int runAnnualLateFees(Database& db, const QString& year, const QString& currentYear,
                      const LateFeeSettings& settings) {
  int changed = 0;
  writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    // Current or archived customer rows are chosen by the session's year.
    if (auto stale = changedYearRefusal(db, currentYear)) throw DbError(*stale);
    changed = applyAnnualLateFees(db, year, currentYear, settings);
    return {};
  });
  // The statistics are refreshed after the locked write, on the arrears table and on whichever
  // customer table the year selects.
  refreshStatistics(db, {u"欠费明细表"_qs, year == currentYear ? u"客户资料"_qs : u"历史客户资料"_qs});
  return changed;
}

}  // namespace hc
