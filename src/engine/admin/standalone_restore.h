#pragma once

#include <QString>
#include <QStringList>

namespace hc {

class DataModule;

struct RestoreResult {
  bool ok = false;
  QString message;     // "数据文件恢复成功", or "数据文件恢复失败，仍在使用原数据：" and why
  QStringList dropped;  // triggers, views and other objects the backup held besides this system's data
  bool loggedOut = false;  // the session's operator is not in the restored 登陆
};

// 数据还原 in the rights.
constexpr int kRestoreRightColumn = 5;
constexpr int kRestoreRightPosition = 2;

// Standalone restore (数据恢复): puts the backup `file` in the place of gn.db.
//
// The file is checked first, on a copy beside gn.db, before anything of the
// current database is touched: it must be a SQLite database (its write-ahead
// log included), hold this system's tables and a schema version this program
// can upgrade. Every trigger, view and object the schema does not declare is
// dropped from the copy (named in the run log), the whole copy must pass
// integrity_check, and its 登陆 must keep an operator with 权限管理. The
// operator needs 数据还原 as 登陆 holds it. Then every connection of the program on gn.db is closed, the
// copy replaces gn.db in one rename, the main connection opens on it and the
// schema upgrade runs; the charging settings, the current year and the
// operator's scope and rights are read again (an operator the backup does not
// hold is logged out). A refusal or any failure on the way leaves the
// former gn.db in place and the main connection open on it. Another program
// that has gn.db open makes the restore refuse.
RestoreResult restoreStandaloneDatabase(DataModule& dm, const QString& file);

// Why the database file `file` (not in use) cannot become gn.db; empty when it
// can. `newestVersion` is the newest schema version this program knows.
QString restoreRefusal(const QString& file, const QString& newestVersion);

}  // namespace hc
