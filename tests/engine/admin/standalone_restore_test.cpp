#include "engine/admin/standalone_restore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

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
    session() = Session();
    dm_ = std::make_unique<DataModule>(DataFolder(dir_.path()), QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR));
    dm_->start();
  }
  void TearDown() override {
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
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    return file;
  }
  // Files the restore may have left in the data folder.
  QStringList leftovers() const {
    return QDir(dir_.path()).entryList({u"gn.db.*"_qs}, QDir::Files);
  }

  QTemporaryDir dir_;
  std::unique_ptr<DataModule> dm_;
};

TEST_F(StandaloneRestoreTest, BringsBackTheBackupAndTheProgramWorksOnIt) {
  addCustomer(u"一号楼101"_qs);
  setCurrentYear(u"2024"_qs);
  const QString backup = backupNow(u"备份.db"_qs);
  addCustomer(u"二号楼202"_qs);
  setCurrentYear(u"2025"_qs);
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
  EXPECT_THROW(other->exec(u"insert into 客户资料 (联系地址) values ('幽灵')"_qs), DbError);

  addCustomer(u"三号楼303"_qs);
  EXPECT_EQ(customers(), (QStringList{u"一号楼101"_qs, u"三号楼303"_qs}));
  EXPECT_EQ(main().scalar(u"PRAGMA journal_mode"_qs).toString(), u"wal"_qs);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
  // The backup itself is only read.
  EXPECT_TRUE(QFile::exists(backup));
  EXPECT_FALSE(QFile::exists(backup + u"-wal"_qs));
}

TEST_F(StandaloneRestoreTest, AnOlderBackupIsUpgraded) {
  addCustomer(u"一号楼101"_qs);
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
  for (const Case& c : cases) {
    const RestoreResult r = restoreStandaloneDatabase(*dm_, c.file);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_TRUE(r.message.startsWith(u"数据文件恢复失败，仍在使用原数据："_qs)) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(c.says)) << c.what << ": " << r.message.toStdString();
    EXPECT_EQ(readAll(gnDb()), before) << c.what;
    EXPECT_TRUE(leftovers().isEmpty()) << c.what << ": " << leftovers().join(u' ').toStdString();
  }
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
  EXPECT_EQ(session().dangqian_niandu, u"2024"_qs);
}

TEST_F(StandaloneRestoreTest, RefusedWhileAnotherProgramHasTheDatabaseOpen) {
  addCustomer(u"一号楼101"_qs);
  const QString backup = backupNow(u"备份.db"_qs);
  addCustomer(u"二号楼202"_qs);

  QProcess other;
  other.start(u"sqlite3"_qs, {gnDb()});
  ASSERT_TRUE(other.waitForStarted());
  other.write("select count(*) from 客户资料;\n");
  ASSERT_TRUE(other.waitForReadyRead(5000));
  EXPECT_EQ(other.readAll().trimmed(), "2");

  const RestoreResult r = restoreStandaloneDatabase(*dm_, backup);
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.contains(u"另一个程序"_qs)) << r.message.toStdString();
  EXPECT_EQ(customers(), (QStringList{u"一号楼101"_qs, u"二号楼202"_qs}));
  addCustomer(u"三号楼303"_qs);  // still the program's database, still writable

  other.write("select count(*) from 客户资料;\n");
  ASSERT_TRUE(other.waitForReadyRead(5000));
  EXPECT_EQ(other.readAll().trimmed(), "3");
  other.closeWriteChannel();
  other.waitForFinished();

  EXPECT_TRUE(restoreStandaloneDatabase(*dm_, backup).ok);
  EXPECT_EQ(customers(), QStringList{u"一号楼101"_qs});
}

}  // namespace
}  // namespace hc::test
