#include "engine/admin/standalone_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/same_file.h"
#include "platform/db/sqlite_copy.h"

namespace hc {
namespace {

BackupResult failed(const QString& why) { return {false, u"数据文件备份失败！\n"_qs + why}; }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The database file itself and the files SQLite keeps beside it.
bool isLiveFile(const Database& db, const QString& target) {
  const QString live = QFileInfo(db.settings().file).absoluteFilePath();
  for (const QString& suffix : {QString(), u"-wal"_qs, u"-shm"_qs, u"-journal"_qs})
    if (sameFile(live + suffix, target)) return true;
  return false;
}

void removeLeftovers(const QString& file) {
  for (const QString& suffix : {u"-journal"_qs, u"-wal"_qs, u"-shm"_qs}) QFile::remove(file + suffix);
}

}  // namespace

QString standaloneBackupName(const QString& typed) {
  const QString suffix = QString::fromUtf16(kStandaloneBackupSuffix);
  return typed.endsWith(suffix, Qt::CaseInsensitive) ? typed : typed + suffix;
}

BackupResult backupStandaloneDatabase(Database& db, const QString& file) {
  if (db.engine() != DbEngine::SQLite) return failed(u"网络版的数据请用服务器备份。"_qs);
  if (file.trimmed().isEmpty()) return failed(u"没有指定备份文件。"_qs);
  const QFileInfo target(file);
  if (isLiveFile(db, target.absoluteFilePath()))
    return failed(u"不能备份到正在使用的数据库文件 %1，请另选文件名。"_qs.arg(native(target.absoluteFilePath())));
  if (target.isDir()) return failed(u"%1 是一个文件夹，请另选文件名。"_qs.arg(native(target.absoluteFilePath())));

  // Written beside the target, so the rename below stays on one file system.
  QTemporaryFile partial(target.absoluteFilePath() + u".XXXXXX"_qs);
  if (!partial.open())
    return failed(u"无法在文件夹 %1 中写入备份文件。"_qs.arg(native(target.absolutePath())));
  partial.close();
  const QString partialName = partial.fileName();
  try {
    copySqliteDatabase(db, partialName);
  } catch (const DbError& e) {
    removeLeftovers(partialName);
    return failed(e.message());
  }
  removeLeftovers(partialName);
  if (!syncToDisk(partialName)) return failed(u"备份文件无法写入磁盘。"_qs);
  if (std::rename(QFile::encodeName(partialName).constData(),
                  QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
    return failed(u"无法写入文件 %1。"_qs.arg(native(target.absoluteFilePath())));
  partial.setAutoRemove(false);
  syncToDisk(target.absolutePath());
  return {true, u"数据文件备份成功！"_qs};
}

}  // namespace hc
