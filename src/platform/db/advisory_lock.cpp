#include "platform/db/advisory_lock.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

AdvisoryLock::AdvisoryLock(Database& db, LockKey key) : db_(db), key_(key) {
  if (!db_.dialect().isPostgres()) return;
  const QVariantMap p{{QStringLiteral("锁"), qint64(key_)}};
  if (db_.transactionDepth() > 0) {
    db_.exec(QStringLiteral("SELECT pg_advisory_xact_lock(:锁)"), p);
  } else {
    db_.exec(QStringLiteral("SELECT pg_advisory_lock(:锁)"), p);
    sessionLevel_ = true;
  }
}

AdvisoryLock::~AdvisoryLock() {
  if (!sessionLevel_) return;
  try {
    db_.exec(QStringLiteral("SELECT pg_advisory_unlock(:锁)"), {{QStringLiteral("锁"), qint64(key_)}});
  } catch (const DbError&) {
    // The connection is gone, and the server dropped the lock with it.
  }
}

}  // namespace hc
