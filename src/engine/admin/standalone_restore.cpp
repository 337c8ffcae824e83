#include "engine/admin/standalone_restore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>

#include "engine/access/login.h"
#include "engine/access/session_operator.h"
#include "engine/access/stored_rights.h"
#include "engine/admin/restore_cleaning.h"
#include "engine/core/data_module.h"
#include "engine/core/run_log.h"
#include "engine/core/schema_install.h"
#include "engine/core/schema_upgrade.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/same_file.h"
#include "platform/db/sqlite_copy.h"

namespace hc {
namespace {

RestoreResult failed(const QString& why) { return {false, u"数据文件恢复失败，仍在使用原数据："_qs + why}; }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Tables every database of this system has had from the start.
const QStringList& requiredTables() {
  static const QStringList tables{u"客户资料"_qs, u"交费明细表"_qs, u"欠费明细表"_qs, u"登陆"_qs, u"版本号"_qs};
  return tables;
}

bool renameFile(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void removeSidecars(const QString& file) {
  for (const QString& suffix : {u"-journal"_qs, u"-wal"_qs, u"-shm"_qs}) QFile::remove(file + suffix);
}

// A free name beside `file` for another file of the restore.
QString freeNameBeside(const QString& file, const QString& what) {
  QTemporaryFile reserve(file + u'.' + what + u".XXXXXX"_qs);
  reserve.open();
  return reserve.fileName();  // removed again when `reserve` goes
}

// Closes every connection of this process on `file`, the main one included.
void closeConnectionsTo(const QString& file) {
  for (const QString& name : QSqlDatabase::connectionNames()) {
    QSqlDatabase c = QSqlDatabase::database(name, false);
    if (c.isOpen() && c.driverName() == u"QSQLITE"_qs && sameFile(c.databaseName(), file)) c.close();
  }
}

// True when another program still has `file` open: SQLite removes the
// write-ahead log when the last connection closes, and only then.
bool openElsewhere(const QString& file) { return QFileInfo::exists(file + u"-wal"_qs); }

QString newestVersion(Database& commands, const Database& main) {
  return normaliseVersion(targetVersion(commands, upgradeTargetWord(main)));
}

// Opens the main connection on the file now in place and brings it up to date.
void openAndUpgrade(DataModule& dm, Database& commands) {
  dm.main().reopen();
  prepareMainDatabase(dm.main(), commands, initialAdminPassword(dm.folder().szIni()));
}

void reloadSession(Database& main) {
  Session& s = session();
  s.dangqian_niandu = readCurrentYear(main);
  loadChargingSettings(main, s);
  loadLateFeeFormula(main, s);
}

// Puts `staged` in the place of `live`, keeping the former file under another
// name until the new one is open and upgraded. Returns the refusal.
QString swapIn(DataModule& dm, Database& commands, const QString& staged, const QString& live) {
  Database& main = dm.main();
  // Everything committed goes into gn.db itself, so that file alone is the
  // whole former database while it is set aside.
  const ResultTable checkpoint = main.select(u"PRAGMA wal_checkpoint(TRUNCATE)"_qs);
  if (checkpoint.rowCount() > 0 && checkpoint.rows[0].value(0).toInt() != 0)
    return u"数据库正被另一个程序使用，请关闭其他使用该数据库的程序后再恢复。"_qs;
  closeConnectionsTo(live);
  if (openElsewhere(live)) {
    main.reopen();
    return u"数据库正被另一个程序使用，请关闭其他使用该数据库的程序后再恢复。"_qs;
  }
  removeSidecars(live);

  // A second name for the former file: the rename below swaps gn.db in one
  // step, and a failure after it can put the former file back.
  const QString former = freeNameBeside(live, u"before-restore"_qs);
  if (::link(QFile::encodeName(live).constData(), QFile::encodeName(former).constData()) != 0 &&
      !QFile::copy(live, former)) {
    main.reopen();
    return u"无法在文件夹 %1 中保留原数据库文件。"_qs.arg(native(QFileInfo(live).absolutePath()));
  }
  if (!renameFile(staged, live)) {
    QFile::remove(former);
    main.reopen();
    return u"无法替换数据库文件 %1。"_qs.arg(native(live));
  }
  syncToDisk(QFileInfo(live).absolutePath());

  try {
    openAndUpgrade(dm, commands);
    reloadSession(main);
  } catch (const std::exception& e) {
    const QString why = QString::fromUtf8(e.what());
    closeConnectionsTo(live);
    removeSidecars(live);
    renameFile(former, live);
    syncToDisk(QFileInfo(live).absolutePath());
    main.reopen();
    reloadSession(main);
    return u"备份文件无法打开或升级：%1"_qs.arg(why);
  }
  QFile::remove(former);
  return {};
}

// Writes the outcome into the run log of the database now in use: what the
// restore dropped from the backup, or why it refused it.
void logRestore(Database& main, const QString& operatorName, const QString& file, const RestoreResult& r) {
  QString detail = native(file);
  if (!r.dropped.isEmpty()) detail += u"；删除了备份中不属于本系统的对象："_qs + r.dropped.join(u'、');
  if (!r.ok) detail += u"；"_qs + r.message;
  try {
    writeRunLog(main, operatorName, r.ok ? u"数据恢复"_qs : u"数据恢复失败"_qs, detail);
  } catch (const DbError&) {
    // The restore's own outcome stands; the clerk sees it in the message.
  }
}

// The restore itself, after the right was checked.
RestoreResult restoreChecked(DataModule& dm, const QString& file) {
  Database& main = dm.main();
  const QString live = QFileInfo(main.settings().file).absoluteFilePath();
  const QFileInfo chosen(file);
  if (file.isEmpty() || !chosen.isFile()) return failed(u"找不到文件 %1。"_qs.arg(native(file)));
  if (sameFile(chosen.absoluteFilePath(), live)) return failed(u"所选文件就是正在使用的数据库文件。"_qs);

  std::unique_ptr<Database> commands;
  try {
    commands = dm.openCommandDatabase();
  } catch (const StartupError& e) {
    return failed(e.message());
  }

  // The copy is made and checked beside gn.db, so the rename stays on one file
  // system and the chosen file itself is only read.
  QTemporaryFile staged(live + u".restore.XXXXXX"_qs);
  if (!staged.open())
    return failed(u"无法在文件夹 %1 中写入文件。"_qs.arg(native(QFileInfo(live).absolutePath())));
  staged.close();
  try {
    copySqliteFile(chosen.absoluteFilePath(), staged.fileName());
  } catch (const DbError& e) {
    removeSidecars(staged.fileName());
    return failed(u"所选文件不是有效的数据库文件：%1"_qs.arg(e.message()));
  }
  removeSidecars(staged.fileName());
  QString refusal;
  try {
    refusal = restoreRefusal(staged.fileName(), newestVersion(*commands, main));
  } catch (const DbError& e) {
    refusal = e.message();
  }
  RestoreCleaning cleaning;
  if (refusal.isEmpty()) {
    cleaning = cleanRestoreCopy(staged.fileName());
    refusal = cleaning.refusal;
    removeSidecars(staged.fileName());
  }
  if (refusal.isEmpty() && !syncToDisk(staged.fileName())) refusal = u"恢复的文件无法写入磁盘。"_qs;
  if (refusal.isEmpty()) {
    try {
      refusal = swapIn(dm, *commands, staged.fileName(), live);
    } catch (const DbError& e) {
      refusal = e.message();
    }
  }
  removeSidecars(staged.fileName());
  if (!refusal.isEmpty()) return failed(refusal);
  staged.setAutoRemove(false);  // it is gn.db now
  RestoreResult done{true, u"数据文件恢复成功"_qs};
  done.dropped = cleaning.dropped;
  if (!done.dropped.isEmpty())
    done.message += u"。备份中不属于本系统的对象已删除："_qs + done.dropped.join(u'、');
  // The restored 登陆 decides who is logged in and with which rights.
  done.loggedOut = !reloadSessionOperator(main, session());
  return done;
}

}  // namespace

QString restoreRefusal(const QString& file, const QString& newest) {
  ConnectionSettings c;
  c.file = file;
  c.readOnly = true;
  try {
    auto copy = Database::open(c);
    if (copy->scalar(u"PRAGMA quick_check"_qs).toString() != u"ok"_qs) return u"备份文件已经损坏。"_qs;
    for (const QString& table : requiredTables())
      if (!copy->tableExists(table)) return u"所选文件不是本系统的数据备份（没有数据表“%1”）。"_qs.arg(table);
    QString version;
    for (const QVariantList& row : copy->select(u"select 版本号 from 版本号"_qs).rows)
      if (compareVersions(row.value(0).toString(), version) > 0) version = row.value(0).toString();
    if (compareVersions(version, newest) > 0)
      return u"所选备份来自较新版本的程序（数据版本 %1，本程序最高为 %2），请先升级本程序。"_qs.arg(version, newest);
  } catch (const DbError& e) {
    return u"所选文件不是有效的数据库文件：%1"_qs.arg(e.message());
  }
  return {};
}

RestoreResult restoreStandaloneDatabase(DataModule& dm, const QString& file) {
  Database& main = dm.main();
  if (main.engine() != DbEngine::SQLite) return failed(u"网络版的数据不能在本机恢复。"_qs);
  const QString operatorName = session().yonghuming;
  if (auto noRight = storedRightRefusal(main, operatorName, kRestoreRightColumn, kRestoreRightPosition))
    return failed(*noRight);
  RestoreResult result = restoreChecked(dm, file);
  logRestore(main, operatorName, file, result);
  return result;
}

}  // namespace hc
