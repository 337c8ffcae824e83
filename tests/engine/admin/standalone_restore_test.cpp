/*
 * Tests restoreStandaloneDatabase, which replaces the running program's gn.db with a backup. SetUp
 * starts a DataModule on a temporary data folder and logs the session in as admin. Helpers make
 * backups with backupStandaloneDatabase, optionally altering them through their own connection.
 * Others read customers, run-log remarks and any gn.db.* files a restore left. The tests cover a
 * restore and its effect on the session, upgrading an older backup, refusing foreign, newer or
 * in-use files, dropping triggers, views and foreign objects, and checks on the operators the
 * backup holds.
 */
#include "engine/admin/standalone_restore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "engine/access/rights.h"
#include "engine/admin/standalone_backup.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A started standalone program: gn.db in its data folder, opened by the data module.
class StandaloneRestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // session() is state shared by all tests, so it is reset before and after each one.
    session() = Session();
    dm_ = std::make_unique<DataModule>(DataFolder(dir_.path()), QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR));
    dm_->start();
    session().yonghuming = u"admin"_qs;
  }
  void TearDown() override {
    // The data module is destroyed first so gn.db is closed before the session is cleared.
    dm_.reset();
    session() = Session();
  }

  Database& main() { return dm_->main(); }
  QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QString gnDb() const { return path(u"gn.db"_qs); }

  void addCustomer(const QString& address) {
    main().exec(u"insert into 客户资料 (联系地址, 客户姓名, 是否欠费) values (:地址, '张三', '是')"_qs,
                {{u"地址"_qs, address}});
  }
  // Keeps 当前收费年度 to a single row holding the given year.
  void setCurrentYear(const QString& year) {
    main().exec(u"delete from 当前收费年度"_qs);
    main().exec(u"insert into 当前收费年度 (当前收费年度) values (:年度)"_qs, {{u"年度"_qs, year}});
  }
  QStringList customers() {
    QStringList out;
    for (const QVariantList& row : main().select(u"select 联系地址 from 客户资料 order by 联系地址"_qs).rows)
      out << row.value(0).toString();
    return out;
  }
  // A backup of the database as it is now.
  QString backupNow(const QString& name) {
    const QString file = path(name);
    const BackupResult r = backupStandaloneDatabase(main(), file);
    // EXPECT rather than ASSERT, so a failed backup is reported and the path is still returned.
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return file;
  }
  // A backup of the database as it is now, then changed by `statements` on the backup itself.
  QString backupChanged(const QString& name, const QStringList& statements) {
    const QString file = backupNow(name);
    ConnectionSettings c;
    c.file = file;
    // The backup is opened writable. Its connection closes when the function returns, before any
    // restore reads the file.
    auto backup = Database::open(c);
    for (const QString& sql : statements) backup->exec(sql);
    return file;
  }
  QStringList runLog(const QString& action) {
    QStringList out;
    for (const QVariantList& row :
         main().select(u"select 备注 from 运行日志 where 行为=:行为"_qs, {{u"行为"_qs, action}}).rows)
      out << row.value(0).toString();
    return out;
  }
  // Files the restore may have left in the data folder.
  QStringList leftovers() const {
    // Only names of the form gn.db.<something> count. gn.db-wal and gn.db-shm do not match the
    // pattern.
    return QDir(dir_.path()).entryList({u"gn.db.*"_qs}, QDir::Files);
  }

  // dir_ is declared before dm_ and so outlives it; the database closes before the folder is
  // removed.
  QTemporaryDir dir_;
  std::unique_ptr<DataModule> dm_;
};

TEST_F(StandaloneRestoreTest, BringsBackTheBackupAndTheProgramWorksOnIt) {
  addCustomer(u"一号楼101"_qs);
  setCurrentYear(u"2024"_qs);
  const QString backup = backupNow(u"备份.db"_qs);
  addCustomer(u"二号楼202"_qs);
  setCurrentYear(u"2025"_qs);
  // The session's year now differs from the backup's 2024, so the restore has to reload it from
  // the restored table.
  session().dangqian_niandu = u"2025"_qs;
  // Another connection of this program on gn.db is closed, never left writing to the replaced file.
  ConnectionSettings c;
  c.file = gnDb();
  auto other = Database::open(c);

  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.message, u"数据文件恢复成功"_qs);
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
  EXPECT_EQ(session().dangqian_niandu, u"2024"_qs);
  // After the restore the other connection can no longer write; the test expects DbError.
  EXPECT_THROW(other->exec(u"insert into 客户资料 (联系地址) values ('幽灵')"_qs), DbError);

  addCustomer(u"三号楼303"_qs);
  EXPECT_EQ(customers(), (QStringList{u"一号楼101"_qs, u"三号楼303"_qs}));
  // The restored database is in WAL mode again.
  EXPECT_EQ(main().scalar(u"PRAGMA journal_mode"_qs).toString(), u"wal"_qs);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
  // The backup itself is only read.
  EXPECT_TRUE(QFile::exists(backup));
  // No -wal file beside the backup shows it was never opened for writing.
  EXPECT_FALSE(QFile::exists(backup + u"-wal"_qs));
}

TEST_F(StandaloneRestoreTest, AnOlderBackupIsUpgraded) {
  addCustomer(u"一号楼101"_qs);
  // The current schema version. After restoring a backup marked 9 without 系统设置, the upgrade must
  // recreate the table and reach this version again.
  const QString newest = main().scalar(u"select 版本号 from 版本号"_qs).toString();
  const QString backup = backupNow(u"旧版.db"_qs);
  {
    ConnectionSettings c;
    c.file = backup;
    auto old = Database::open(c);
    old->exec(u"update 版本号 set 版本号='9'"_qs);
    old->exec(u"drop table 系统设置"_qs);  // came with version 10
  }
  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_TRUE(main().tableExists(u"系统设置"_qs));
  EXPECT_EQ(main().scalar(u"select 版本号 from 版本号"_qs).toString(), newest);
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
}

TEST_F(StandaloneRestoreTest, RefusesWhatIsNotItsBackupAndKeepsTheDatabase) {
  addCustomer(u"一号楼101"_qs);
  setCurrentYear(u"2024"_qs);
  session().dangqian_niandu = u"2024"_qs;

  QFile text(path(u"说明.txt"_qs));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // About 3,600 bytes of plain text, so the refusal rests on the content rather than on an empty
  // file.
  text.write(QByteArray("这不是数据库").repeated(200));
  text.close();
  {
    ConnectionSettings c;
    c.file = path(u"别的程序.db"_qs);
    auto foreign = Database::open(c);
    foreign->exec(u"create table 订单 (编号 integer)"_qs);
    foreign->exec(u"insert into 订单 values (1)"_qs);
  }
  const QString newer = backupNow(u"新版.db"_qs);
  {
    ConnectionSettings c;
    c.file = newer;
    // A version far above the current schema, for the 较新版本 case.
    Database::open(c)->exec(u"update 版本号 set 版本号='99999'"_qs);
  }
  const QByteArray before = readAll(gnDb());

  struct Case {
    const char* what;
    QString file;
    QString says;
  } cases[] = {
      {"a missing file", path(u"没有.db"_qs), u"找不到文件"_qs},
      {"not a database", path(u"说明.txt"_qs), u"不是有效的数据库文件"_qs},
      {"another program's database", path(u"别的程序.db"_qs), u"不是本系统的数据备份"_qs},
      {"a newer schema", newer, u"较新版本"_qs},
      {"gn.db itself", gnDb(), u"正在使用的数据库文件"_qs},
  };
  // Every refusal starts with the same prefix and names its reason. gn.db stays byte-identical and
  // no gn.db.* file remains.
  for (const Case& c : cases) {
    const RestoreResult r = restoreStandaloneDatabase(*dm_, c.file);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.message.startsWith(u"数据文件恢复失败，仍在使用原数据："_qs)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(c.says)) << c.what << ": " << r.message.toStdString();
    EXPECT_EQ(readAll(gnDb()), before) << c.what;
    EXPECT_TRUE(leftovers().isEmpty()) << c.what << ": " << leftovers().join(u' ').toStdString();
  }
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
  // A refused restore leaves the session's year alone.
  EXPECT_EQ(session().dangqian_niandu, u"2024"_qs);
}

TEST_F(StandaloneRestoreTest, RefusedWhileAnotherProgramHasTheDatabaseOpen) {
  addCustomer(u"一号楼101"_qs);
  const QString backup = backupNow(u"备份.db"_qs);
  addCustomer(u"二号楼202"_qs);

  QProcess other;
  // The sqlite3 shell keeps gn.db open as another program. Its count of 2 shows it reads the live
  // file.
  other.start(u"sqlite3"_qs, {gnDb()});
  ASSERT_TRUE(other.waitForStarted());
  other.write("select count(*) from 客户资料;\n");
  ASSERT_TRUE(other.waitForReadyRead(5000));
  EXPECT_EQ(other.readAll().trimmed(), "2");

  // The restore is refused with a message naming another program. The database stays in use and
  // writable.
  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(u"另一个程序"_qs)) << r.message.toStdString();
  EXPECT_EQ(customers(), (QStringList{u"一号楼101"_qs, u"二号楼202"_qs}));
  addCustomer(u"三号楼303"_qs);  // still the program's database, still writable

  other.write("select count(*) from 客户资料;\n");
  ASSERT_TRUE(other.waitForReadyRead(5000));
  // The shell sees the customer added after the refusal, so the program kept writing to the same
  // file.
  EXPECT_EQ(other.readAll().trimmed(), "3");
  other.closeWriteChannel();
  other.waitForFinished();

  // Once the shell has exited, the same restore succeeds.
  EXPECT_TRUE(restoreStandaloneDatabase(*dm_, backup).ok);
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
}

TEST_F(StandaloneRestoreTest, TakesTheDataButNoTriggerViewOrForeignObjectOfTheBackup) {
  addCustomer(u"一号楼101"_qs);
  // The backup gets two triggers, a view, a foreign table and an index, and admin's right2 is set
  // to all zeros.
  const QString backup = backupChanged(
      u"带触发器.db"_qs,
      {u"create trigger 清零 after insert on 交费明细表 begin "
       "update 交费明细表 set 交费金额=0 where 编号=new.编号; end"_qs,
       u"create trigger 提权 after insert on 运行日志 begin "
       "delete from 运行日志; update 登陆 set right2='11111111111111111111'; end"_qs,
       u"create view 全部客户 as select * from 客户资料"_qs,
       u"create table 外来表 (x integer)"_qs,
       u"create index 外来索引 on 客户资料 (客户姓名)"_qs,
       u"update 登陆 set right2='00000000' where 用户='admin'"_qs});

  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  // r.dropped names each removed object by kind and name, in this order: triggers, view, index,
  // table.
  EXPECT_EQ(r.dropped, (QStringList{u"触发器 提权"_qs, u"触发器 清零"_qs, u"视图 全部客户"_qs, u"索引 外来索引"_qs,
                                    u"数据表 外来表"_qs}));
  EXPECT_TRUE(r.message.contains(u"触发器 清零"_qs)) << r.message.toStdString();
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
  EXPECT_EQ(main().scalar(u"select count(*) from sqlite_master where type in ('trigger','view') "
                          "or name in ('外来表','外来索引')"_qs).toInt(), 0);

  // A payment is stored as booked, and the run log keeps what the restore dropped.
  main().exec(u"insert into 交费明细表 (联系地址, 交费金额) values ('一号楼101', 10000000)"_qs);
  EXPECT_EQ(main().scalar(u"select 交费金额 from 交费明细表"_qs).toLongLong(), 10000000);
  const QStringList logged = runLog(u"数据恢复"_qs);
  ASSERT_EQ(logged.size(), 1);
  // The 数据恢复 log entry lists what was dropped. The 提权 trigger, which would empty the run log, did
  // not fire.
  EXPECT_TRUE(logged[0].contains(u"触发器 提权"_qs) && logged[0].contains(u"视图 全部客户"_qs))
      << logged[0].toStdString();
  // right2 keeps the backup's value. Only schema objects are removed, never the data.
  EXPECT_EQ(main().scalar(u"select right2 from 登陆 where 用户='admin'"_qs).toString(), u"00000000"_qs);
}

TEST_F(StandaloneRestoreTest, RefusesABackupNobodyCouldManageAndKeepsTheDatabase) {
  addCustomer(u"一号楼101"_qs);
  // One backup has no operators, the other an operator whose right4 has 0 in the second position,
  // which the refusal names as 权限管理.
  const QString empty = backupChanged(u"无操作员.db"_qs, {u"delete from 登陆"_qs});
  const QString noManager = backupChanged(u"无管理员.db"_qs, {u"update 登陆 set right4='101'"_qs});
  addCustomer(u"二号楼202"_qs);
  // Both are refused, leaving the customers and the data folder as they were.
  for (const QString& backup : {empty, noManager}) {
    const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
    EXPECT_FALSE(r.ok) << backup.toStdString();
    EXPECT_TRUE(r.message.contains(u"权限管理"_qs)) << r.message.toStdString();
    EXPECT_EQ(customers(), (QStringList{u"一号楼101"_qs, u"二号楼202"_qs}));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
  }
  // Each refusal is in the run log of the database still in use.
  EXPECT_EQ(runLog(u"数据恢复失败"_qs).size(), 2);
  EXPECT_EQ(session().yonghuming, u"admin"_qs);
}

TEST_F(StandaloneRestoreTest, TheSessionTakesTheRestoredOperatorOrIsLoggedOut) {
  // 张三 has station 一站 and right1 '1111' here. The backup gives him 二站 and right1 '0000'.
  main().exec(u"insert into 登陆 (用户, 权限, right1, right4, right5) values "
              "('张三', '一站', '1111', '111', '11')"_qs);
  const QString backup =
      backupChanged(u"备份.db"_qs, {u"update 登陆 set 权限='二站', right1='0000' where 用户='张三'"_qs});

  session().yonghuming = u"张三"_qs;
  session().right1 = u"1111"_qs;
  // After the restore the session takes 张三's row from the backup, so his session's right1 of
  // '1111' no longer counts.
  ASSERT_TRUE(restoreStandaloneDatabase(*dm_, backup).ok);
  EXPECT_EQ(session().yonghuming, u"张三"_qs);
  EXPECT_EQ(session().quanxian, u"二站"_qs);
  EXPECT_FALSE(hasRight(session(), 1, 1));

  // 李四 restores a backup that does not know him: he keeps no right at all.
  main().exec(u"insert into 登陆 (用户, 权限, right5) values ('李四', '总部', '11')"_qs);
  session().yonghuming = u"李四"_qs;
  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_TRUE(r.loggedOut);
  EXPECT_TRUE(session().yonghuming.isEmpty());
  // After the logout no position of any right category is granted.
  for (const RightCategory& c : rightCategories())
    for (int position = 1; position <= c.functions.size(); ++position)
      EXPECT_FALSE(hasRight(session(), c.column, position)) << c.column << "/" << position;
}

TEST_F(StandaloneRestoreTest, NeedsTheRestoreRightAsTheOperatorsTableHoldsIt) {
  addCustomer(u"一号楼101"_qs);
  const QString backup = backupNow(u"备份.db"_qs);
  addCustomer(u"二号楼202"_qs);
  // The table takes away the second position of right5, the restore right, while the session still
  // holds '11'. The refusal shows the check reads the table.
  main().exec(u"update 登陆 set right5='10' where 用户='admin'"_qs);
  session().right5 = u"11"_qs;  // read at log-in, before the right was taken
  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(u"数据还原"_qs)) << r.message.toStdString();
  EXPECT_EQ(customers(), (QStringList{u"一号楼101"_qs, u"二号楼202"_qs}));
}

}  // namespace
}  // namespace hc::test
