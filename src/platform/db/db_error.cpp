#include "platform/db/db_error.h"

namespace hc {

bool DbError::isConflict() const {
  // PostgreSQL: serialization_failure, deadlock_detected, lock_not_available.
  if (nativeCode_ == u"40001" || nativeCode_ == u"40P01" || nativeCode_ == u"55P03") return true;
  // SQLite: SQLITE_BUSY and SQLITE_LOCKED, with or without an extended code.
  bool numeric = false;
  const int code = nativeCode_.toInt(&numeric);
  return numeric && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

bool DbError::isUniqueViolation() const {
  if (nativeCode_ == u"23505") return true;
  // SQLite: SQLITE_CONSTRAINT_UNIQUE (2067) and SQLITE_CONSTRAINT_PRIMARYKEY (1555),
  // or the bare SQLITE_CONSTRAINT (19) when extended codes are off.
  bool numeric = false;
  const int code = nativeCode_.toInt(&numeric);
  return numeric && (code == 19 || code == 2067 || code == 1555);
}

}  // namespace hc
