#pragma once

#include <QString>

namespace hc {

class DataModule;

struct RestoreResult {
  bool ok = false;
  QString message;  // "数据文件恢复成功", or "数据文件恢复失败，仍在使用原数据：" and why
};

// Standalone restore (数据恢复): puts the backup `file` in the place of gn.db.
//
// The file is checked first, on a copy beside gn.db, before anything of the
// current database is touched: it must be a SQLite database (its write-ahead
// log included), hold this system's tables and a schema version this program
// can upgrade. Then every connection of the program on gn.db is closed, the
// copy replaces gn.db in one rename, the main connection opens on it and the
// schema upgrade runs; the charging settings and the current year of the
// session are read again. A refusal or any failure on the way leaves the
// former gn.db in place and the main connection open on it. Another program
// that has gn.db open makes the restore refuse.
RestoreResult restoreStandaloneDatabase(DataModule& dm, const QString& file);

// Why the database file `file` (not in use) cannot become gn.db; empty when it
// can. `newestVersion` is the newest schema version this program knows.
QString restoreRefusal(const QString& file, const QString& newestVersion);

}  // namespace hc
