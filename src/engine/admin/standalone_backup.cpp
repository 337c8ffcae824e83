/*
 * Backs up the open SQLite database by making an online copy into a ReplacementFile beside the
 * target. The copy becomes the named file only when commit succeeds, and standaloneBackupName adds
 * the ".db" suffix to a typed name.
 */
#include "engine/admin/standalone_backup.h"

#include <QFileInfo>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/sqlite_copy.h"
#include "platform/files/replacement_file.h"

namespace hc {
namespace {

BackupResult failed(const QString& why) { return {false, u"数据文件备份失败！\n"_qs + why}; }

// The database file itself and the files SQLite keeps beside it, also when the
// caller has not registered them.
QStringList liveFiles(const Database& db) {
  // Absolute, so the four names match however the file was opened; for example, data/gn.db becomes
  // /abs/data/gn.db plus its -wal, -shm and -journal names.
  const QString live = QFileInfo(db.settings().file).absoluteFilePath();
  return {live, live + u"-wal"_qs, live + u"-shm"_qs, live + u"-journal"_qs};
}

}  // namespace

QString standaloneBackupName(const QString& typed) {
  const QString suffix = QString::fromUtf16(kStandaloneBackupSuffix);
  // For example, "may" becomes "may.db", while "may.DB" stays as typed because the check ignores
  // case.
  return typed.endsWith(suffix, Qt::CaseInsensitive) ? typed : typed + suffix;
}

BackupResult backupStandaloneDatabase(Database& db, const QString& file) {
  if (db.engine() != DbEngine::SQLite) return failed(u"网络版的数据请用服务器备份。"_qs);
  if (file.trimmed().isEmpty()) return failed(u"没有指定备份文件。"_qs);
  ReplacementFile partial(file, liveFiles(db));
  if (const auto refused = partial.refusal()) return failed(*refused);
  try {
    copySqliteDatabase(db, partial.path());
  } catch (const DbError& e) {
    // Returns before commit, so an earlier file of that name is left as it was.
    return failed(e.message());
  }
  if (const auto notWritten = partial.commit()) return failed(*notWritten);
  return {true, u"数据文件备份成功！"_qs};
}

}  // namespace hc
