#pragma once

#include <QString>

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

// What the clerk reads when another workstation kept a write from finishing.
inline QString conflictMessage(const DbError& e) {
  return QStringLiteral("其他工作站正在修改数据，请稍后再试：") + e.message();
}

// The conflict was a wait for another workstation's lock that ran out its
// limit: PostgreSQL's lock_not_available, which lock_timeout raises, or the
// plain SQLITE_BUSY of a write begin once the busy timeout is spent (a busy
// snapshot, 517, comes at once). Trying again would only wait as long again.
inline bool ranOutOfLockWait(const DbError& e) { return e.nativeCode() == u"55P03" || e.nativeCode() == u"5"; }

// What the clerk reads then.
inline QString busyElsewhereMessage() {
  return QStringLiteral("其他工作站正在处理大量数据（如导入或成批计算），本工作站等待超时，"
                        "本次操作没有写入任何数据，请稍后再试。");
}

// Runs `work`, which opens and commits its own Transaction, and runs it again
// when it failed only because another workstation held a lock (a deadlock, a
// serialization failure, a busy file). After the last attempt the error says
// in Chinese what happened, with the engine's text after it. A wait that ran
// out its limit is not tried again: the clerk is told at once that another
// workstation is busy. Inside an open transaction a retry is impossible (the
// outer work is lost), so the work runs once there and the outermost caller
// retries.
template <class Work>
auto retryOnConflict(Database& db, Work&& work, int attempts = 4) -> decltype(work()) {
  for (int attempt = 1;; ++attempt) {
    try {
      return work();
    } catch (const DbError& e) {
      if (!e.isConflict()) throw;
      if (db.transactionDepth() > 0) throw;
      if (ranOutOfLockWait(e)) throw DbError(busyElsewhereMessage(), e.statement(), e.nativeCode());
      if (attempt >= attempts) throw DbError(conflictMessage(e), e.statement(), e.nativeCode());
    }
  }
}

}  // namespace hc
