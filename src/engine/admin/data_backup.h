#pragma once

#include <QString>
#include <optional>

#include "engine/admin/server_backup.h"

namespace hc {

class Database;
struct Session;

// 数据备份 (right5 position 1).
constexpr int kBackupRightColumn = 5;
constexpr int kBackupRightPosition = 1;

// The refusal ("操作员 … 没有“数据备份”的权限") when 登陆 no longer grants the
// session's operator the backup; nothing when it does. A window that runs the
// backup on a thread of its own asks this on its own thread first.
std::optional<QString> backupRightRefusal(Database& db, const Session& session);

// The backup that the windows and the batch start (数据备份): refused without
// the right as 登陆 holds it now; a standalone database is copied
// (backupStandaloneDatabase), a server's is dumped (backupServerDatabase,
// blocking until pg_dump ends).
BackupResult backupData(Database& db, const QString& file, const Session& session);

}  // namespace hc
