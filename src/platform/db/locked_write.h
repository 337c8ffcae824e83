#pragma once

#include <QString>

#include "platform/db/advisory_lock.h"
#include "platform/db/conflict_retry.h"
#include "platform/db/transaction.h"

namespace hc {

// Runs `work`, which returns the refusal of the change (empty to commit), in
// one transaction that first takes the named lock, so its checks still hold
// when it writes, whatever other workstations do, and writers of the same rows
// never lock them in opposite orders. Retried when another workstation's lock
// still made it fail; then the error says so in Chinese.
template <class Work>
QString writeUnderLock(Database& db, LockKey key, Work&& work) {
  return retryOnConflict(db, [&]() -> QString {
    Transaction transaction(db);
    AdvisoryLock lock(db, key);
    const QString refusal = work();
    if (refusal.isEmpty()) transaction.commit();
    return refusal;
  });
}

}  // namespace hc
