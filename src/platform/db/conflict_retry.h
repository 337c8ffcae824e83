#pragma once

#include <QString>

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

// What the clerk reads when another workstation kept a write from finishing.
inline QString conflictMessage(const DbError& e) {
  return QStringLiteral("其他工作站正在修改数据，请稍后再试：") + e.message();
}

// Runs `work`, which opens and commits its own Transaction, and runs it again
// when it failed only because another workstation held a lock (a deadlock, a
// serialization failure, a busy file). After the last attempt the error says
// in Chinese what happened, with the engine's text after it. Inside an open
// transaction a retry is impossible (the outer work is lost), so the work
// runs once there and the outermost caller retries.
template <class Work>
auto retryOnConflict(Database& db, Work&& work, int attempts = 4) -> decltype(work()) {
  for (int attempt = 1;; ++attempt) {
    try {
      return work();
    } catch (const DbError& e) {
      if (!e.isConflict()) throw;
      if (db.transactionDepth() > 0) throw;
      if (attempt >= attempts) throw DbError(conflictMessage(e), e.statement(), e.nativeCode());
    }
  }
}

}  // namespace hc
