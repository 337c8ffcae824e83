/*
 * Runs the data backup only after reading the backup right again from 登陆, then picks the method by
 * engine: an SQLite file is copied, and a server catalogue is dumped.
 */
#include "engine/admin/data_backup.h"

#include "engine/access/stored_rights.h"
#include "engine/admin/standalone_backup.h"
#include "engine/core/session.h"
#include "platform/db/database.h"

namespace hc {

std::optional<QString> backupRightRefusal(Database& db, const Session& session) {
  return storedRightRefusal(db, session.yonghuming, kBackupRightColumn, kBackupRightPosition);
}

BackupResult backupData(Database& db, const QString& file, const Session& session) {
  // A refusal returns before any file is touched.
  if (const auto refused = backupRightRefusal(db, session)) return {false, *refused};
  return db.engine() == DbEngine::SQLite ? backupStandaloneDatabase(db, file)
                                         : backupServerDatabase(db.settings(), file);
}

}  // namespace hc
