#pragma once

#include <QString>
#include <QVariantMap>

#include "engine/access/stored_rights.h"
#include "engine/years/charge_year_change.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"
#include "platform/db/statistics.h"

namespace hc::year_change {

// Runs one year change: `work` returns its refusal (empty to commit) and runs in
// one transaction holding the customer-rows lock and then the payment lock, the
// order every writer of many customer rows takes them, so a payment at another
// workstation comes wholly before or wholly after. A database failure rolls
// everything back and is said after `failurePrefix`. The operator needs the
// right (column, position) as 登陆 holds it inside that transaction. After the
// commit the planner learns `movedColumns` ("table (column, ...)"): the year
// just written or removed. The rest of each table keeps its distribution (the
// same households), so a full analyse, which would cost more than the change
// itself, is left to autovacuum.
struct NeededRight {
  QString operatorName;
  int column;
  int position;
};

template <class Work>
YearChangeOutcome run(Database& db, const QString& failurePrefix, const NeededRight& right,
                      const QStringList& movedColumns, Work&& work) {
  using Kind = YearChangeOutcome::Kind;
  try {
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      AdvisoryLock paymentLock(db, LockKey::Payment);
      if (auto noRight = storedRightRefusal(db, right.operatorName, right.column, right.position)) return *noRight;
      return work();
    });
    if (!refusal.isEmpty()) return {Kind::Refused, refusal};
    refreshStatistics(db, {}, movedColumns);
    return {Kind::Done, {}};
  } catch (const DbError& e) {
    return {Kind::Failed, failurePrefix + e.message()};
  }
}

// Tells the caller's progress of each step in turn.
class Steps {
 public:
  Steps(const YearChangeProgress& progress, int count) : progress_(progress), count_(count) {}
  void next(const QString& what) {
    if (progress_) progress_(done_, count_, what);
    ++done_;
  }

 private:
  const YearChangeProgress& progress_;
  int count_;
  int done_ = 0;
};

// The current-year label the database holds (empty when none is set).
QString currentLabelInDatabase(Database& db);
// Sets the current-year label, adding the one row when the table is empty.
void setCurrentLabel(Database& db, const QString& label);

bool yearHasArchive(Database& db, const QString& year);
bool yearHasPayments(Database& db, const QString& year);

}  // namespace hc::year_change
