/*
 * Opens a write transaction, or a savepoint when one is already open on the same Database, and
 * ends it by commit or rollback. The destructor rolls back whatever was not committed. All guards
 * on a Database share its depth counter, which also names each savepoint.
 */
#include "platform/db/transaction.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

Transaction::Transaction(Database& db) : db_(db) {
  if (db_.transactionDepth_ > 0) {
    savepoint_ = QStringLiteral("sp%1").arg(db_.transactionDepth_);
    db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
  } else {
    db_.exec(db_.dialect().beginWrite());
  }
  ++db_.transactionDepth_;
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    rollback();
  } catch (const DbError&) {
    // The connection is gone; the server has rolled back already.
  }
}

void Transaction::finish(const QString& sql) {
  open_ = false;
  --db_.transactionDepth_;
  db_.exec(sql);
  db_.releaseFailedStatements();
}

void Transaction::commit() {
  if (!open_) return;
  finish(isSavepoint() ? QStringLiteral("RELEASE SAVEPOINT ") + savepoint_ : QStringLiteral("COMMIT"));
}

void Transaction::rollback() {
  if (!open_) return;
  if (isSavepoint()) {
    open_ = false;
    --db_.transactionDepth_;
    db_.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint_);
    db_.releaseFailedStatements();
    // ROLLBACK TO leaves the savepoint on the stack, so it is released afterwards as well.
    db_.exec(QStringLiteral("RELEASE SAVEPOINT ") + savepoint_);
  } else {
    finish(QStringLiteral("ROLLBACK"));
  }
}

}  // namespace hc
