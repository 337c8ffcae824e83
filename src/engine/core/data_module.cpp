/*
 * Opens the program's databases at start-up. It reads kf.ini through the data folder, opens the
 * read-only command database buding.db, then the main database (a local SQLite file or a server
 * connection), then the workstation's scratch SQLite file. Each schema is created and upgraded
 * from the command database's statements. The scratch upgrade is given the main connection, so the
 * main database must be ready first. Engine failures become a StartupError whose Chinese message
 * names the file and ends with the engine's own text.
 */
#include "engine/core/data_module.h"

#include <QDir>
#include <QFileInfo>

#include "engine/core/lock_wait.h"
#include "engine/core/schema_install.h"
#include "engine/core/schema_upgrade.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/db_error.h"
#include "platform/files/write_target.h"

namespace hc {
namespace {

std::unique_ptr<Database> openSqliteFile(const QString& file, bool readOnly = false) {
  ConnectionSettings c;
  c.file = file;
  c.readOnly = readOnly;
  c.busyTimeoutMs = kLockWaitMs;
  return Database::open(c);
}

// SQLite's primary result codes that say what is wrong with the file itself.
enum SqliteCode { kPerm = 3, kReadOnly = 8, kCorrupt = 11, kCantOpen = 14, kAuth = 23, kNotADb = 26 };

// The low byte is the primary result code: a native code of 522 gives 10, and 11 stays 11. A
// non-numeric code gives -1, which matches no case and falls to the default message.
int sqliteCode(const DbError& e) {
  bool ok = false;
  const int code = e.nativeCode().toInt(&ok);
  return ok ? code & 0xff : -1;
}

QString engineSays(const DbError& e) { return u"\n系统提示："_qs + e.message(); }

StartupError databaseError(const QString& message) { return StartupError(StartupError::Kind::Database, message); }

}  // namespace

QString sqliteFileProblem(const QString& file, const DbError& e) {
  // A lock conflict is tested before the result code, so a busy file is reported as busy.
  if (e.isConflict())
    return u"数据库文件 %1 正被另一个程序占用（可能正在建立或升级数据库），请稍后再启动本程序。"_qs.arg(file) + engineSays(e);
  switch (sqliteCode(e)) {
    case kNotADb:
    case kCorrupt:
      return u"数据库文件 %1 不是本系统的数据库，或已经损坏。请从备份恢复该文件，"
             u"或把它移到别处后重新启动本程序（将建立新的空数据库）。"_qs.arg(file) + engineSays(e);
    case kPerm:
    case kReadOnly:
    case kCantOpen:
    case kAuth:
      return u"数据库文件 %1 不能读写。请修改该文件及其文件夹 %2 的权限，使当前用户可以读写。"_qs.arg(
                 file, QFileInfo(file).absolutePath()) + engineSays(e);
    default:
      return u"数据库文件 %1 无法打开、建立或升级。"_qs.arg(file) + engineSays(e);
  }
}

QString foreignDatabaseMessage(const QString& where, bool network) {
  if (network)
    return u"数据库 %1 中已有其他数据表，但没有本系统的版本表“版本号”，它不是本系统的数据库。"
           u"请运行数据库设置程序 heatcharge-setup，选择一个空数据库或本系统的数据库。"_qs.arg(where);
  return u"数据库文件 %1 中已有其他数据表，但没有本系统的版本表“版本号”，它不是本系统的数据库。"
         u"请从备份恢复本系统的数据库，或把该文件移到别处后重新启动本程序（将建立新的空数据库）。"_qs.arg(where);
}

bool prepareMainDatabase(Database& main, Database& commands, const QString& adminPassword,
                         const std::function<void()>& onWait) {
  // Runs before the lock is taken, so the clerk can see the notice while the lock waits.
  noticeUpgradeWait(main, onWait);
  // PostgreSQL: the schema creation waits for another workstation's as well.
  AdvisoryLock lock(main, LockKey::Upgrade);
  const bool created =
      installMainSchema(main, normaliseVersion(targetVersion(commands, upgradeTargetWord(main))), adminPassword);
  upgradeMainDatabase(main, commands);
  return created;
}

void prepareScratchDatabase(Database& scratch, Database& commands, Database& main,
                            const std::function<void()>& onWait) {
  noticeUpgradeWait(scratch, onWait);
  installScratchSchema(scratch, targetVersion(commands, scratchTargetWord()));
  upgradeScratchDatabase(scratch, commands, main);
}

DataModule::DataModule(DataFolder folder, QString resources)
    : folder_(std::move(folder)), resources_(std::move(resources)) {
  // The paths are protected from construction, even before start(), until the module is destroyed.
  protectFromWriters(folder_.filesInUse());
}

DataModule::~DataModule() { releaseFromWriters(folder_.filesInUse()); }

void DataModule::start() {
  QString error;
  if (!folder_.prepare(&error)) throw StartupError(StartupError::Kind::Configuration, error);
  const KfReadResult kf = readKfIni(folder_.kfIni());
  if (!kf.ok()) throw StartupError(StartupError::Kind::Configuration, kf.error);
  kf_ = kf.settings;
  // These session fields are set before any database opens, from the kf.ini just read.
  session().yunxing_moshi = kf_.runMode;
  session().shujvku_ming = kf_.database;

  // One connection to the command database serves both upgrades.
  const std::unique_ptr<Database> commands = openCommandDatabase();
  openMain(*commands);
  // Must follow openMain: the scratch preparation is handed *main_.
  openScratch(*commands);
}

std::unique_ptr<Database> DataModule::openCommandDatabase() {
  const QString file = QDir(resources_).filePath(u"buding.db"_qs);
  if (!QFileInfo::exists(file))
    throw StartupError(StartupError::Kind::Configuration,
                       u"找不到升级命令库 %1，请重新安装本程序。"_qs.arg(file));
  try {
    // Read only: the program folder may not be writable by the clerk.
    return openSqliteFile(file, true);
  } catch (const DbError& e) {
    throw StartupError(StartupError::Kind::Configuration,
                       u"升级命令库 %1 无法打开，请重新安装本程序。"_qs.arg(file) + engineSays(e));
  }
}

void DataModule::openMain(Database& commands) {
  if (kf_.isNetwork()) {
    openServer(commands);
    return;
  }
  const QString file = folder_.mainDatabase();
  try {
    // The file is made 0600 before SQLite opens it, so a new database never exists with wider
    // rights.
    createPrivateFile(file);
    main_ = openSqliteFile(file);
    createdMain_ = prepareMainDatabase(*main_, commands, initialAdminPassword(folder_.szIni()), onUpgradeWait_);
  } catch (const DbError& e) {
    throw databaseError(sqliteFileProblem(file, e));
  } catch (const ForeignDatabase&) {
    throw databaseError(foreignDatabaseMessage(file, false));
  }
}

void DataModule::openServer(Database& commands) {
  try {
    // Any connection failure gives the one ServerUnreachable message that leads to the setup tool,
    // and the engine's text is dropped.
    main_ = Database::open(mainConnection(kf_, folder_.mainDatabase()));
  } catch (const DbError&) {
    throw StartupError(StartupError::Kind::ServerUnreachable, u"连接失败，请您先进行数据库设置！！"_qs);
  }
  try {
    createdMain_ = prepareMainDatabase(*main_, commands, initialAdminPassword(folder_.szIni()), onUpgradeWait_);
    // Bounded after the start-up upgrade: a workstation that starts while
    // another upgrades waits for it as long as it takes.
    boundLockWait(*main_);
  } catch (const DbError& e) {
    throw databaseError(u"数据库 %1 无法建立或升级。"_qs.arg(kf_.database) + engineSays(e));
  } catch (const ForeignDatabase&) {
    throw databaseError(foreignDatabaseMessage(kf_.database, true));
  }
}

void DataModule::openScratch(Database& commands) {
  const QString file = folder_.scratchDatabase();
  try {
    createPrivateFile(file);
    scratch_ = openSqliteFile(file);
    prepareScratchDatabase(*scratch_, commands, *main_, onUpgradeWait_);
  } catch (const DbError& e) {
    throw databaseError(u"本机临时数据库无法使用。"_qs + sqliteFileProblem(file, e));
  }
}

void DataModule::reconnect() {
  try {
    main_->reopen();
    boundLockWait(*main_);
  } catch (const DbError& e) {
    // The statement and native code are carried over, so callers can still inspect the original
    // error.
    throw DbError(u"重新连接数据库失败。"_qs + engineSays(e), e.statement(), e.nativeCode());
  }
}

}  // namespace hc
