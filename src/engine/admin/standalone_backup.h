#pragma once

#include <QString>

#include "engine/admin/server_backup.h"

namespace hc {

class Database;

// Standalone backup (数据备份): copies the open SQLite database into `file`
// through SQLite's online backup, so a live file is never copied as it is.
// The copy is written beside `file` and replaces it only when complete, so a
// failed backup leaves an earlier file of that name as it was. The message is
// "数据文件备份成功！", or "数据文件备份失败！" and the reason.
BackupResult backupStandaloneDatabase(Database& db, const QString& file);

// The extension of standalone backups.
inline constexpr char16_t kStandaloneBackupSuffix[] = u".db";

// The file a typed backup name stands for: the name with ".db" added unless it
// ends with it already (in any case).
QString standaloneBackupName(const QString& typed);

}  // namespace hc
