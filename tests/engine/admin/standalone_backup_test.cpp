/*
 * Tests backupStandaloneDatabase, which copies the standalone SQLite database into one file, and
 * standaloneBackupName, which adds the .db extension. Each test gets its own SQLite database with
 * the main schema installed. Helpers add run-log rows, count rows in a backup after an integrity
 * check on a read-only connection, and list files left beside gn.db. The tests check that only
 * committed data is copied, that a failed copy keeps an earlier backup, and that unsuitable
 * targets are refused without touching the live database.
 */
#include "engine/admin/standalone_backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "engine/core/schema_install.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal
// instead of failing.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // An ASSERT in a void helper only returns from the helper; the calling test carries on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// The standalone database of a test: gn.db with the schema, in a folder of its own.
class StandaloneBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = testDb_.connect();
    installMainSchema(*db_, u"1"_qs, kAdminPassword);
  }
  Database& db() { return *db_; }
  QString path(const QString& name) const { return QDir(testDb_.folder()).filePath(name); }

  void addRunLogRows(int count, const QString& action) {
    // All rows go in one transaction, so even 2000 inserts commit once.
    Transaction tx(db());
    for (int i = 0; i < count; ++i)
      db().exec(u"insert into 运行日志 (用户名, 行为, 备注) values ('admin', :行为, :备注)"_qs,
                {{u"行为"_qs, action}, {u"备注"_qs, QString(400, u'备')}});
    tx.commit();
  }

  static qint64 count(const QString& file, const QString& action) {
    ConnectionSettings c;
    c.file = file;
    c.readOnly = true;
    auto copy = Database::open(c);
    // The integrity check proves the copy is a complete database, not just an openable file.
    EXPECT_EQ(copy->scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
    return copy->scalar(u"select count(*) from 运行日志 where 行为=:行为"_qs, {{u"行为"_qs, action}}).toLongLong();
  }

  // Files in the folder besides gn.db and SQLite's own.
  QStringList strayFiles(const QStringList& expected) const {
    QStringList out;
    // QDir::Hidden also lists dot-files, so hidden temporary files left by a copy are caught.
    for (const QString& f : QDir(testDb_.folder()).entryList(QDir::Files | QDir::Hidden))
      if (!f.startsWith(u"gn.db"_qs) && !expected.contains(f)) out << f;
    return out;
  }

  TestDatabase testDb_{DbEngine::SQLite};
  std::unique_ptr<Database> db_;
};

TEST_F(StandaloneBackupTest, CopiesWhatIsCommittedWhileAnotherConnectionWrites) {
  addRunLogRows(50, u"已提交"_qs);
  auto other = testDb_.connect();
  // Another connection holds an uncommitted write during the backup. The copy must complete and
  // must not contain that row.
  Transaction open(*other);
  other->exec(u"insert into 运行日志 (用户名, 行为) values ('admin', '未提交')"_qs);

  const QString file = path(u"备份.db"_qs);
  const BackupResult r = backupStandaloneDatabase(db(), file);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.message, u"数据文件备份成功！"_qs);
  open.commit();

  EXPECT_EQ(count(file, u"已提交"_qs), 50);
  EXPECT_EQ(count(file, u"未提交"_qs), 0);
  // One self-contained file, nothing left beside it.
  EXPECT_FALSE(QFile::exists(file + u"-wal"_qs));
  EXPECT_TRUE(strayFiles({u"备份.db"_qs}).isEmpty()) << strayFiles({u"备份.db"_qs}).join(u' ').toStdString();
}

TEST_F(StandaloneBackupTest, AnEarlierFileIsReplacedOnlyByACompleteCopy) {
  const QString file = path(u"每日.db"_qs);
  addRunLogRows(5, u"第一次"_qs);
  ASSERT_TRUE(backupStandaloneDatabase(db(), file).ok);
  const QByteArray earlier = readAll(file);

  // The copy runs out of room half way: the earlier backup stays as it was.
  addRunLogRows(2000, u"第二次"_qs);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which would end the process. Ignored, it makes the
  // write fail with an error instead.
  signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // 256 KiB is far below the copy's size with the 2000 large rows, so the copy fails part way.
  small.rlim_cur = 256 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  const BackupResult failed = backupStandaloneDatabase(db(), file);
  // The limit is restored right after the call so the later backup has room.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_FALSE(failed.ok);
  EXPECT_TRUE(failed.message.startsWith(u"数据文件备份失败！"_qs)) << failed.message.toStdString();
  EXPECT_EQ(readAll(file), earlier);
  EXPECT_TRUE(strayFiles({u"每日.db"_qs}).isEmpty()) << strayFiles({u"每日.db"_qs}).join(u' ').toStdString();

  // With room it replaces the earlier file whole.
  const BackupResult again = backupStandaloneDatabase(db(), file);
  ASSERT_TRUE(again.ok) << again.message.toStdString();
  EXPECT_EQ(count(file, u"第一次"_qs), 5);
  EXPECT_EQ(count(file, u"第二次"_qs), 2000);
}

TEST_F(StandaloneBackupTest, RefusesTargetsItCannotOrMustNotWrite) {
  const QByteArray live = readAll(db().settings().file);
  writeAll(path(u"文件夹里的"_qs), "x");
  // A named pipe as target. Opening one for writing blocks until a reader appears, so the backup
  // must refuse it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"管道"_qs)).constData(), 0600), 0);
  struct Case {
    const char* what;
    QString target;
  } cases[] = {
      {"the database itself", db().settings().file},
      {"its write-ahead log", db().settings().file + u"-wal"_qs},
      {"a folder", testDb_.folder()},
      {"a pipe", path(u"管道"_qs)},
      {"a missing folder", path(u"没有/备份.db"_qs)},
      {"no name", QString()},
  };
  for (const Case& c : cases) {
    const BackupResult r = backupStandaloneDatabase(db(), c.target);
    EXPECT_FALSE(r.ok) << c.what;
    // Every refusal starts with the failure text, a newline and then the reason.
    EXPECT_TRUE(r.message.startsWith(u"数据文件备份失败！\n"_qs)) << c.what;
  }
  // The live file must be unchanged byte for byte, and 登陆 still holds only the row that
  // installMainSchema created.
  EXPECT_EQ(readAll(db().settings().file), live);
  EXPECT_EQ(db().scalar(u"select count(*) from 登陆"_qs).toInt(), 1);
  EXPECT_TRUE(strayFiles({u"文件夹里的"_qs, u"管道"_qs}).isEmpty());
  // The pipe must still be a pipe, not replaced by a regular file.
  EXPECT_FALSE(QFileInfo(path(u"管道"_qs)).isFile());
}

TEST(StandaloneBackupName, AddsTheExtensionOnce) {
  const std::pair<QString, QString> cases[] = {
      {u"/备份/一月"_qs, u"/备份/一月.db"_qs},
      {u"/备份/一月.db"_qs, u"/备份/一月.db"_qs},
      {u"/备份/一月.DB"_qs, u"/备份/一月.DB"_qs},
      {u"/备份/一月.bak"_qs, u"/备份/一月.bak.db"_qs},
      {u"/备份/一月.db.old"_qs, u"/备份/一月.db.old.db"_qs},
  };
  // The check is case-insensitive and looks only at the last suffix, so .DB is kept while .bak and
  // .db.old get .db appended.
  for (const auto& [typed, file] : cases) EXPECT_EQ(standaloneBackupName(typed), file) << typed.toStdString();
}

}  // namespace
}  // namespace hc::test
