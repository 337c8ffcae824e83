#pragma once

#include <QDateTime>
#include <QString>

#include "engine/charging/late_fees.h"

namespace hc {

class Database;

// True while the payment deadline (收费截止日期) of `year` is still ahead of
// `now` in whole days, so a late-fee run now comes early; false when the year
// has no deadline.
bool beforePaymentDeadline(Database& db, const QString& year, const QDateTime& now);

// 成批生成滞纳金: rule C over the "供暖年费" items of `year` in one
// transaction under the customer-rows and payment locks. Returns the items
// changed (0 on a second run). Throws DbError with nothing changed when the
// database fails or the current year is no longer `currentYear`.
int runAnnualLateFees(Database& db, const QString& year, const QString& currentYear,
                      const LateFeeSettings& settings);

}  // namespace hc
