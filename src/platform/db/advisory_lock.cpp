#include "platform/db/advisory_lock.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

AdvisoryLock::AdvisoryLock(Database& db, LockKey key) : db_(db), key_(key) {
  if (!db_.dialect().isPostgres()) return;
  // The key is one of our own constants, written into the text: a statement
  // without parameters is sent once, not prepared, run and released, which
  // matters to a payment that takes this lock for every receipt.
  const QString number = QString::number(qint64(key_));
  if (db_.transactionDepth() > 0) {
    db_.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(number));
  } else {
    db_.exec(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(number));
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
