/*
 * Copies the main settings with a 250 ms busy timeout, then applies boundLockWait to the new
 * connection before returning it.
 */
#include "engine/sms/sms_connection.h"

#include "engine/core/lock_wait.h"
#include "platform/db/database.h"

namespace hc {

std::unique_ptr<Database> openSmsConnection(const ConnectionSettings& main) {
  ConnectionSettings settings = main;
  settings.busyTimeoutMs = 250;
  std::unique_ptr<Database> db = Database::open(settings);
  boundLockWait(*db);
  return db;
}

}  // namespace hc
