#include "engine/core/data_module.h"

#include <QDir>
#include <QFileInfo>

#include "engine/core/schema_install.h"
#include "engine/core/schema_upgrade.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

const QString kRunSetup = u"请运行数据库设置程序 heatcharge-setup 进行设置。"_qs;

std::unique_ptr<Database> openSqliteFile(const QString& file, bool readOnly = false) {
  ConnectionSettings c;
  c.file = file;
  c.readOnly = readOnly;
  return Database::open(c);
}

}  // namespace

DataModule::DataModule(DataFolder folder, QString resources)
    : folder_(std::move(folder)), resources_(std::move(resources)) {}

DataModule::~DataModule() = default;

void DataModule::start() {
  QString error;
  if (!folder_.prepare(&error)) throw StartupError(StartupError::Kind::Configuration, error);
  const KfReadResult kf = readKfIni(folder_.kfIni());
  if (!kf.ok()) throw StartupError(StartupError::Kind::Configuration, kf.error);
  kf_ = kf.settings;
  session().yunxing_moshi = kf_.runMode;
  session().shujvku_ming = kf_.database;

  // One connection to the command database serves both upgrades.
  const std::unique_ptr<Database> commands = openCommands();
  openMain(*commands);
  openScratch(*commands);
}

std::unique_ptr<Database> DataModule::openCommands() {
  const QString file = QDir(resources_).filePath(u"buding.db"_qs);
  if (!QFileInfo::exists(file))
    throw StartupError(StartupError::Kind::Configuration,
                       u"找不到升级命令库 %1，请重新安装本程序。"_qs.arg(file));
  try {
    // Read only: the program folder may not be writable by the clerk.
    return openSqliteFile(file, true);
  } catch (const DbError& e) {
    throw StartupError(StartupError::Kind::Configuration,
                       u"升级命令库 %1 无法打开：%2\n请重新安装本程序。"_qs.arg(file, e.message()));
  }
}

void DataModule::openMain(Database& commands) {
  try {
    main_ = Database::open(mainConnection(kf_, folder_.mainDatabase()));
  } catch (const DbError& e) {
    if (kf_.isNetwork())
      throw StartupError(StartupError::Kind::ServerUnreachable, u"连接失败，请您先进行数据库设置！！"_qs);
    throw StartupError(StartupError::Kind::Database,
                       u"数据库文件 %1 无法打开：%2\n它可能不是本系统的数据库。%3"_qs.arg(
                           folder_.mainDatabase(), e.message(), kRunSetup));
  }
  try {
    createdMain_ = installMainSchema(*main_, normaliseVersion(targetVersion(commands, upgradeTargetWord(*main_))),
                                     initialAdminPassword(folder_.szIni()));
    upgradeMainDatabase(*main_, commands);
  } catch (const DbError& e) {
    throw StartupError(StartupError::Kind::Database,
                       u"数据库无法建立或升级：%1\n%2"_qs.arg(e.message(), kRunSetup));
  }
}

void DataModule::openScratch(Database& commands) {
  try {
    scratch_ = openSqliteFile(folder_.scratchDatabase());
    installScratchSchema(*scratch_, targetVersion(commands, scratchTargetWord()));
    upgradeScratchDatabase(*scratch_, commands, *main_);
  } catch (const DbError& e) {
    throw StartupError(StartupError::Kind::Database,
                       u"本机临时数据库 %1 无法使用：%2\n可以删除该文件后重新启动本程序。"_qs.arg(
                           folder_.scratchDatabase(), e.message()));
  }
}

void DataModule::reconnect() { main_->reopen(); }

}  // namespace hc
