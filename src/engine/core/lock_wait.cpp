/*
 * Sends the dialect's lock-wait statement only on PostgreSQL; other dialects get nothing.
 */
#include "engine/core/lock_wait.h"

#include "platform/db/database.h"

namespace hc {

void boundLockWait(Database& db) {
  if (db.dialect().isPostgres()) db.exec(db.dialect().lockWaitLimit(kLockWaitMs));
}

}  // namespace hc
