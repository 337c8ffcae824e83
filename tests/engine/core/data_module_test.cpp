#include "engine/core/data_module.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <unistd.h>

#include "engine/core/kf_settings.h"
#include "engine/core/scrambler.h"
#include "engine/core/session.h"
#include "platform/ini/ini_file.h"
#include "support/test_database.h"

namespace hc {
namespace {

const QString kResources = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR);

void writeText(const QString& path, const QByteArray& utf8) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(utf8);
}

int tableCount(Database& db) {
  return db.engine() == DbEngine::SQLite
             ? db.scalar(u"select count(*) from sqlite_master where type='table'"_qs).toInt()
             : db.scalar(u"select count(*) from information_schema.tables where table_schema=current_schema()"_qs).toInt();
}

TEST(KfIni, DefaultsAndRunMode) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"kf.ini"_qs);
  EXPECT_EQ(readKfIni(path).settings.runMode, u"单机版"_qs);  // missing file
  writeText(path, "[运行模式]\n值=\n");
  EXPECT_EQ(readKfIni(path).settings.runMode, u"单机版"_qs);  // empty text
  writeText(path, "[运行模式]\n");
  EXPECT_EQ(readKfIni(path).settings.runMode, u"单机版"_qs);  // no key

  KfSettings s;
  s.runMode = u"网络版"_qs;
  s.server = u"db.example:6543"_qs;
  s.user = u"heat"_qs;
  s.password = u"密码;,=x"_qs;
  s.database = u"供暖"_qs;
  ASSERT_TRUE(writeKfIni(path, s, nullptr));
  IniFile raw(path);
  raw.load();
  EXPECT_EQ(raw.value(u"密码"_qs, u"值"_qs), jiami(s.password));  // never in the clear
  const KfReadResult back = readKfIni(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.settings.password, s.password);
  const ConnectionSettings c = mainConnection(back.settings, {});
  EXPECT_EQ(c.engine, DbEngine::PostgreSQL);
  EXPECT_EQ(c.host, u"db.example"_qs);
  EXPECT_EQ(c.port, 6543);
  EXPECT_EQ(mainConnection(KfSettings{u"网络版"_qs, u"/run/postgresql"_qs}, {}).host, u"/run/postgresql"_qs);
}

TEST(KfIni, UndecodablePasswordIsAClearError) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"kf.ini"_qs);
  // Two characters whose bits make the byte 0xFF: not UTF-8.
  writeText(path, "[运行模式]\n值=网络版\n[密码]\n值={{\n");
  const KfReadResult r = readKfIni(path);
  EXPECT_FALSE(r.ok());
  EXPECT_TRUE(r.error.contains(u"heatcharge-setup"_qs));
}

TEST(DataModuleStart, NewFolderGetsTheDatabaseAndASecondStartChangesNothing) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(u"新数据"_qs);
  {
    DataModule dm(DataFolder(folder), kResources);
    dm.start();
    EXPECT_TRUE(dm.createdMainSchema());
    EXPECT_TRUE(QFile::exists(folder + u"/gn.db"_qs));
    EXPECT_TRUE(dm.scratch().tableExists(u"客户资料各区域汇总临时表"_qs));
    EXPECT_EQ(session().yunxing_moshi, u"单机版"_qs);
  }
  DataModule again(DataFolder(folder), kResources);
  again.start();
  EXPECT_FALSE(again.createdMainSchema());
  EXPECT_EQ(again.main().scalar(u"select count(*) from 登陆"_qs).toInt(), 1);
}

TEST(DataModuleStart, BadInputGivesAClearMessageAndCreatesNothing) {
  QTemporaryDir dir;
  // gn.db that is not a database
  writeText(dir.filePath(u"gn.db"_qs), QByteArray(8192, 'z'));
  DataModule notADatabase(DataFolder(dir.path()), kResources);
  try {
    notADatabase.start();
    FAIL() << "started";
  } catch (const StartupError& e) {
    EXPECT_EQ(e.kind(), StartupError::Kind::Database);
    EXPECT_TRUE(e.message().contains(u"heatcharge-setup"_qs));
  }
  // unreachable server
  QTemporaryDir net;
  writeText(net.filePath(u"kf.ini"_qs),
            ("[运行模式]\n值=网络版\n[服务器]\n值=" + net.path().toUtf8() + "/nosocket\n[用户名]\n值=x\n[数据库名]\n值=y\n"));
  DataModule unreachable(DataFolder(net.path()), kResources);
  try {
    unreachable.start();
    FAIL() << "started";
  } catch (const StartupError& e) {
    EXPECT_EQ(e.kind(), StartupError::Kind::ServerUnreachable);
    EXPECT_EQ(e.message(), u"连接失败，请您先进行数据库设置！！"_qs);
  }
  EXPECT_FALSE(QFile::exists(net.filePath(u"gn.db"_qs)));
  // a data folder that cannot be written
  if (geteuid() != 0) {
    QTemporaryDir locked;
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner);
    DataModule readOnly(DataFolder(locked.path()), kResources);
    EXPECT_THROW(readOnly.start(), StartupError);
  }
}

TEST(DataModuleStart, EmptyPostgresCatalogueGetsTheSchemaOnce) {
  if (!test::TestDatabase::postgresConfigured()) {
    if (qEnvironmentVariable("CI") == u"true"_qs) FAIL() << "no PostgreSQL";
    GTEST_SKIP();
  }
  test::TestDatabase server(DbEngine::PostgreSQL);
  ASSERT_TRUE(server.available()) << server.whyNot().toStdString();
  KfSettings s;
  s.runMode = u"网络版"_qs;
  s.server = server.settings().host;  // a socket folder
  s.user = server.settings().user;
  s.password = u"unused-with-trust"_qs;
  s.database = server.settings().database;
  ASSERT_TRUE(writeKfIni(server.folder() + u"/kf.ini"_qs, s, nullptr));
  int tables = 0;
  {
    DataModule dm(DataFolder(server.folder()), kResources);
    dm.start();
    EXPECT_TRUE(dm.createdMainSchema());
    EXPECT_EQ(session().yunxing_moshi, u"网络版"_qs);
    EXPECT_EQ(session().shujvku_ming, s.database);
    tables = tableCount(dm.main());
  }
  DataModule again(DataFolder(server.folder()), kResources);
  again.start();
  EXPECT_FALSE(again.createdMainSchema());
  EXPECT_EQ(tableCount(again.main()), tables);
  EXPECT_EQ(again.main().scalar(u"select count(*) from 登陆"_qs).toInt(), 1);
  session().yunxing_moshi = u"单机版"_qs;
}

}  // namespace
}  // namespace hc
