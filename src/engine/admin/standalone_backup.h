#pragma once

#include <QString>

#include "engine/admin/server_backup.h"

namespace hc {

class Database;

// Standalone backup (数据备份): copies the open SQLite database into `file`
// through SQLite's online backup, so a live file is never copied as it is.
// The copy is written beside `file` and replaces it only when complete.
BackupResult backupStandaloneDatabase(Database& db, const QString& file);

}  // namespace hc
