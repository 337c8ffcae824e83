/*
 * Tests how the data module starts: writing and reading kf.ini, creating a new data folder's
 * database and scratch store, the startup errors for damaged, foreign, unmakeable, unwritable,
 * busy or unreachable stores, the file modes it leaves, and a first install raced by two programs.
 * Each test works in its own QTemporaryDir or test database; DataModule is built from a DataFolder
 * and the resource folder, and start() does the work. Tests then read the process-wide session()
 * that start() fills, which is why the PostgreSQL test puts the run mode back when it ends.
 */
#include "engine/core/data_module.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/kf_settings.h"
#include "engine/core/schema_install.h"
#include "engine/core/scrambler.h"
#include "engine/core/session.h"
#include "platform/db/transaction.h"
#include "platform/ini/ini_file.h"
#include "support/test_database.h"
#include "support/unprivileged.h"

namespace hc {
namespace {

// The resource folder comes from a compile-time macro; the tests open buding.db from it read-only
// as the shipped command database.
const QString kResources = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR);

// ASSERT_TRUE here leaves only this helper on failure, so the calling test goes on and fails later
// on the missing content.
void writeText(const QString& path, const QByteArray& utf8) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(utf8);
}

// Counts tables for either engine, sqlite_master on SQLite and the current schema's
// information_schema on PostgreSQL, so two starts can be compared on the same server.
int tableCount(Database& db) {
  return db.engine() == DbEngine::SQLite
             ? db.scalar(u"select count(*) from sqlite_master where type='table'"_qs).toInt()
             : db.scalar(u"select count(*) from information_schema.tables where table_schema=current_schema()"_qs).toInt();
}

TEST(KfIni, DefaultsAndRunMode) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"kf.ini"_qs);
  // A missing file, an empty value and a missing key all fall back to 单机版.
  EXPECT_EQ(readKfIni(path).settings.runMode, u"单机版"_qs);  // missing file
  writeText(path, "[运行模式]\n值=\n");
  EXPECT_EQ(readKfIni(path).settings.runMode, u"单机版"_qs);  // empty text
  writeText(path, "[运行模式]\n");
  EXPECT_EQ(readKfIni(path).settings.runMode, u"单机版"_qs);  // no key

  KfSettings s;
  s.runMode = u"网络版"_qs;
  s.server = u"db.example:6543"_qs;
  s.user = u"heat"_qs;
  // Semicolon, comma and equals sign are in the password so the round trip proves they survive the
  // ini format.
  s.password = u"密码;,=x"_qs;
  s.database = u"供暖"_qs;
  ASSERT_TRUE(writeKfIni(path, s, nullptr));
  // Read through IniFile, not readKfIni, so the stored text is compared rather than the decoded
  // one.
  IniFile raw(path);
  raw.load();
  EXPECT_EQ(raw.value(u"密码"_qs, u"值"_qs), jiami(s.password));  // never in the clear
  const KfReadResult back = readKfIni(path);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.settings.password, s.password);
  // A server of the form host:port is split, here into host db.example and port 6543, and 网络版
  // selects PostgreSQL.
  const ConnectionSettings c = mainConnection(back.settings, {});
  EXPECT_EQ(c.engine, DbEngine::PostgreSQL);
  EXPECT_EQ(c.host, u"db.example"_qs);
  EXPECT_EQ(c.port, 6543);
  // A server without a port, such as a socket folder, stays whole as the host.
  EXPECT_EQ(mainConnection(KfSettings{u"网络版"_qs, u"/run/postgresql"_qs}, {}).host, u"/run/postgresql"_qs);
}

TEST(KfIni, UndecodablePasswordIsAClearError) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"kf.ini"_qs);
  // Two characters whose bits make the byte 0xFF: not UTF-8.
  writeText(path, "[运行模式]\n值=网络版\n[密码]\n值={{\n");
  // Reading fails instead of returning a garbled password, and the error points the user to
  // heatcharge-setup.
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
  // One row in 登陆 after the second start shows the install did not run again.
  EXPECT_EQ(again.main().scalar(u"select count(*) from 登陆"_qs).toInt(), 1);
}

// Returns the error start() throws; if start() succeeds it records a failure naming the folder and
// returns a Configuration error with an empty message.
StartupError startupErrorOf(const QString& folder) {
  DataModule dm{DataFolder(folder), kResources};
  try {
    dm.start();
  } catch (const StartupError& e) {
    return e;
  }
  ADD_FAILURE() << "started in " << folder.toStdString();
  return StartupError(StartupError::Kind::Configuration, {});
}

TEST(DataModuleStart, StartupErrorsSayWhatIsWrongAndOnlyAnUnreachableServerOpensTheSetupTool) {
  QTemporaryDir dir;
  // gn.db that is not a database
  const QString damaged = dir.filePath(u"损坏"_qs);
  QDir().mkpath(damaged);
  writeText(damaged + u"/gn.db"_qs, QByteArray(8192, 'z'));
  // gn.db of another program: tables, but no 版本号
  const QString foreign = dir.filePath(u"外来"_qs);
  QDir().mkpath(foreign);
  {
    // The Database opened here is closed when the block ends, before the data module opens the
    // file.
    ConnectionSettings c;
    c.file = foreign + u"/gn.db"_qs;
    Database::open(c)->exec(u"create table 订单 (v int)"_qs);
  }
  // a data folder that cannot be made: its parent is a file
  writeText(dir.filePath(u"是文件"_qs), "x");
  const QString cannotMake = dir.filePath(u"是文件/数据"_qs);
  // unreachable server
  const QString net = dir.filePath(u"网络"_qs);
  QDir().mkpath(net);
  // The server value is a socket path inside the folder that does not exist, so connecting fails.
  writeText(net + u"/kf.ini"_qs,
            ("[运行模式]\n值=网络版\n[服务器]\n值=" + net.toUtf8() + "/nosocket\n[用户名]\n值=x\n[数据库名]\n值=y\n"));

  struct Case {
    QString folder;
    StartupError::Kind kind;
    QStringList says;
    bool setupTool;
  };
  const Case cases[] = {
      {damaged, StartupError::Kind::Database, {damaged + u"/gn.db"_qs, u"不是本系统的数据库"_qs, u"备份"_qs, u"移到别处"_qs}, false},
      {foreign, StartupError::Kind::Database, {foreign + u"/gn.db"_qs, u"不是本系统的数据库"_qs, u"版本号"_qs}, false},
      {cannotMake, StartupError::Kind::Configuration, {cannotMake, u"权限"_qs}, false},
      {net, StartupError::Kind::ServerUnreachable, {u"连接失败，请您先进行数据库设置！！"_qs}, true},
  };
  // Each case checks the kind, whether the setup tool opens, and that every listed phrase is in
  // the message.
  for (const Case& c : cases) {
    const StartupError e = startupErrorOf(c.folder);
    EXPECT_EQ(e.kind(), c.kind) << c.folder.toStdString();
    EXPECT_EQ(e.opensSetupTool(), c.setupTool) << c.folder.toStdString();
    for (const QString& text : c.says)
      EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString() << " lacks " << text.toStdString();
    // An engine's own words never stand first.
    EXPECT_EQ(e.message().front().script(), QChar::Script_Han) << e.message().toStdString();
  }
  // The foreign file is left as it was, and nothing was created beside the server settings.
  ConnectionSettings c;
  c.file = foreign + u"/gn.db"_qs;
  EXPECT_EQ(Database::open(c)->tableCount(), 1);
  EXPECT_FALSE(QFile::exists(net + u"/gn.db"_qs));
}

TEST(DataModuleStart, AFolderWithoutWritePermissionNamesTheFolder) {
  QTemporaryDir dir;
  // Owner may read and enter the folder but not write, so creating gn.db in it fails.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
  test::runUnprivileged(dir.path(), [&] {
    const StartupError e = startupErrorOf(dir.path());
    EXPECT_EQ(e.kind(), StartupError::Kind::Configuration);
    EXPECT_FALSE(e.opensSetupTool());
    EXPECT_TRUE(e.message().contains(dir.path()) && e.message().contains(u"权限"_qs)) << e.message().toStdString();
  });
  // Write permission is given back so QTemporaryDir can remove the folder.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DataModuleStart, ABusyFileIsReportedAsHeldByAnotherProgram) {
  QTemporaryDir dir;
  ConnectionSettings c;
  c.file = dir.filePath(u"gn.db"_qs);
  auto holder = Database::open(c);
  // The open write transaction keeps the file locked; the second connection waits only 50 ms
  // before its own Transaction throws.
  Transaction writing(*holder);
  c.busyTimeoutMs = 50;
  auto waiting = Database::open(c);
  try {
    Transaction tx(*waiting);
    FAIL() << "no lock conflict";
  } catch (const DbError& e) {
    // sqliteFileProblem turns the lock error into a message that names the file.
    const QString message = sqliteFileProblem(c.file, e);
    EXPECT_TRUE(message.startsWith(u"数据库文件 "_qs + c.file + u" 正被另一个程序占用"_qs)) << message.toStdString();
  }
}

mode_t modeOf(const QString& path) {
  struct stat st;
  // Keeps permission and special bits; a failed stat gives 0, so a missing file fails the
  // comparison.
  return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(DataModuleStart, TheDataFolderAndItsPrivateFilesAreForTheUserAlone) {
  QTemporaryDir dir;
  const QString folder = dir.filePath(u"新数据"_qs);
  {
    DataModule dm{DataFolder(folder), kResources};
    dm.start();
    EXPECT_EQ(modeOf(folder), 0700u);
    // The WAL and shared-memory files beside gn.db must be private too.
    for (const char* name : {"gn.db", "gn.db-wal", "gn.db-shm", "temp.db"})
      EXPECT_EQ(modeOf(folder + u'/' + QString::fromLatin1(name)), 0600u) << name;
  }
  KfSettings s;
  ASSERT_TRUE(writeKfIni(folder + u"/kf.ini"_qs, s, nullptr));
  EXPECT_EQ(modeOf(folder + u"/kf.ini"_qs), 0600u);

  // Files an older version left readable by everyone are narrowed; a narrower
  // mode is left alone.
  ::chmod(QFile::encodeName(folder + u"/kf.ini"_qs).constData(), 0644);
  ::chmod(QFile::encodeName(folder + u"/gn.db"_qs).constData(), 0664);
  writeText(folder + u"/sz.ini"_qs, "");
  ::chmod(QFile::encodeName(folder + u"/sz.ini"_qs).constData(), 0400);
  // The second start narrows 0644 and 0664 to 0600 and leaves the 0400 sz.ini as it is.
  DataModule again{DataFolder(folder), kResources};
  again.start();
  EXPECT_EQ(modeOf(folder + u"/kf.ini"_qs), 0600u);
  EXPECT_EQ(modeOf(folder + u"/gn.db"_qs), 0600u);
  EXPECT_EQ(modeOf(folder + u"/sz.ini"_qs), 0400u);
}

class FirstStartTest : public test::EngineTest {};

TEST_P(FirstStartTest, TwoProgramsStartingOnANewDatabaseInstallItOnce) {
  // Three rounds on a fresh database each give the race more chances to show a double install.
  for (int round = 0; round < 3; ++round) {
    test::TestDatabase fresh(engine());  // SQLite: the file does not exist yet
    ASSERT_TRUE(fresh.available()) << fresh.whyNot().toStdString();
    QSemaphore started;
    std::atomic<bool> go{false};
    std::atomic<int> created{0};
    QStringList errors;
    QMutex errorsLock;
    const auto program = [&] {
      try {
        ConnectionSettings shipped;
        shipped.file = kResources + u"/buding.db"_qs;
        shipped.readOnly = true;
        auto commands = Database::open(shipped);
        // Each thread signals once its command database is open; the main thread waits for both,
        // then sets go so both connect and prepare at nearly the same moment.
        started.release();
        while (!go) QThread::yieldCurrentThread();
        auto main = fresh.connect();
        // Only the call that installed the schema returns true, so created must end at exactly 1.
        if (prepareMainDatabase(*main, *commands, u"123"_qs)) ++created;
      } catch (const std::exception& e) {
        QMutexLocker locked(&errorsLock);
        errors.append(QString::fromUtf8(e.what()));
      }
    };
    std::thread a(program), b(program);
    started.acquire(2);
    go = true;
    a.join();
    b.join();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(created, 1);
    auto db = fresh.connect();
    // Each seeded table holds one row, so no seed row was written twice.
    for (const char* table : {"登陆", "当前收费年度", "供热标准", "收费其他设置", "版本号"})
      EXPECT_EQ(db->scalar(u"select count(*) from "_qs + QString::fromUtf8(table)).toInt(), 1) << table;
  }
}

TEST_P(FirstStartTest, ADatabaseOfAnotherProgramIsNeverFilled) {
  db().exec(u"create table 订单 (v int)"_qs);
  ConnectionSettings shipped;
  shipped.file = kResources + u"/buding.db"_qs;
  shipped.readOnly = true;
  auto commands = Database::open(shipped);
  // The foreign database is refused with ForeignDatabase and keeps its single table.
  EXPECT_THROW(prepareMainDatabase(db(), *commands, u"123"_qs), ForeignDatabase);
  EXPECT_EQ(db().tableCount(), 1);
  EXPECT_TRUE(foreignDatabaseMessage(u"供暖"_qs, true).contains(u"数据库 供暖 中已有其他数据表"_qs));
}

HC_ON_BOTH_ENGINES(FirstStartTest);

TEST(DataModuleStart, EmptyPostgresCatalogueGetsTheSchemaOnce) {
  if (!test::TestDatabase::postgresConfigured()) {
    // When CI is set to true a missing PostgreSQL fails the test instead of skipping it.
    if (qEnvironmentVariable("CI") == u"true"_qs) FAIL() << "no PostgreSQL";
    GTEST_SKIP();
  }
  test::TestDatabase server(DbEngine::PostgreSQL);
  ASSERT_TRUE(server.available()) << server.whyNot().toStdString();
  KfSettings s;
  s.runMode = u"网络版"_qs;
  // The host is a socket folder, so the connection goes through a local socket.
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
    // The table count after the first start is kept to show the second start added nothing.
    tables = tableCount(dm.main());
  }
  DataModule again(DataFolder(server.folder()), kResources);
  again.start();
  EXPECT_FALSE(again.createdMainSchema());
  EXPECT_EQ(tableCount(again.main()), tables);
  EXPECT_EQ(again.main().scalar(u"select count(*) from 登陆"_qs).toInt(), 1);
  // session() is shared by every test in the process, so the run mode is set back to 单机版 for the
  // tests that follow.
  session().yunxing_moshi = u"单机版"_qs;
}

}  // namespace
}  // namespace hc
