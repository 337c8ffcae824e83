/*
 * Covers the server backup. pgDumpArguments builds the pg_dump command line, pgDumpEnvironment
 * supplies the password through PGPASSWORD, and backupServerDatabase runs pg_dump and reports a
 * BackupResult with ok and a message. The first test needs no server. ServerBackupTest runs only
 * on PostgreSQL, writes into the test database's folder and checks that the folder then holds
 * exactly the expected file.
 */
#include "engine/admin/server_backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/fixtures.h"

namespace hc {
namespace {

TEST(PgDumpCommand, CarriesTheConnectionButNeverThePassword) {
  ConnectionSettings s;
  s.engine = DbEngine::PostgreSQL;
  // A socket directory as host must pass through unchanged as --host.
  s.host = u"/run/postgresql"_qs;
  s.port = 6543;
  s.user = u"会计"_qs;
  s.password = u"S3cret-Pw"_qs;
  s.database = u"供暖"_qs;

  const QStringList args = pgDumpArguments(s, u"/备份/2026.dump"_qs);
  // No argument may contain the password, not even as part of a longer string.
  for (const QString& a : args) EXPECT_FALSE(a.contains(s.password)) << a.toStdString();
  for (const QString& expected : {u"--format=custom"_qs, u"--no-password"_qs, u"--file=/备份/2026.dump"_qs,
                                  u"--host=/run/postgresql"_qs, u"--port=6543"_qs, u"--username=会计"_qs})
    EXPECT_TRUE(args.contains(expected)) << expected.toStdString();
  // The password reaches pg_dump only through the environment; --no-password keeps pg_dump from
  // prompting for one.
  EXPECT_EQ(pgDumpEnvironment(s).value(u"PGPASSWORD"_qs), s.password);
}

// pg_dump against the test server; PostgreSQL only.
class ServerBackupTest : public test::SchemaTest {
 protected:
  QString target(const QString& name) { return QDir(testDatabase().folder()).filePath(name); }
};

TEST_P(ServerBackupTest, WritesACustomFormatDumpAndNothingElse) {
  ConnectionSettings s = testDatabase().settings();
  // The test expects success whatever this password is.
  s.password = u"not-needed-with-trust"_qs;
  const QString file = target(u"供暖 备份.dump"_qs);

  const BackupResult result = backupServerDatabase(s, file);
  ASSERT_TRUE(result.ok) << result.message.toStdString();
  EXPECT_EQ(result.message, u"备份成功！！"_qs);
  QFile dump(file);
  ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
  // A custom-format dump begins with the five bytes PGDMP. The size check rules out an empty or
  // header-only file.
  EXPECT_EQ(dump.read(5), QByteArray("PGDMP"));
  EXPECT_GT(dump.size(), 1000);
  // No temporary or partial file may remain beside the dump.
  EXPECT_EQ(QDir(testDatabase().folder()).entryList(QDir::Files), QStringList{u"供暖 备份.dump"_qs});
}

TEST_P(ServerBackupTest, AWrongCatalogueFailsWithPgDumpsTextAndKeepsTheEarlierBackup) {
  const QString file = target(u"old.dump"_qs);
  {
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier backup");
  }
  ConnectionSettings s = testDatabase().settings();
  // A name that would redirect the connection if pg_dump read it as settings.
  s.database = u"no_such_db port=1"_qs;

  const BackupResult result = backupServerDatabase(s, file);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.message.startsWith(u"备份失败："_qs)) << result.message.toStdString();
  // pg_dump's own error text is passed through, with the database name shown whole and quoted.
  EXPECT_TRUE(result.message.contains(u"\"no_such_db port=1\""_qs)) << result.message.toStdString();

  s.password = u"such_db"_qs;  // whatever pg_dump prints, the password is masked
  // The password is a substring of the database name that pg_dump echoes back, yet it must not
  // appear anywhere in the message.
  EXPECT_FALSE(backupServerDatabase(s, file).message.contains(s.password));

  QFile earlier(file);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  // A failed run must leave the earlier backup byte for byte and create no other file.
  EXPECT_EQ(earlier.readAll(), QByteArray("earlier backup"));
  EXPECT_EQ(QDir(testDatabase().folder()).entryList(QDir::Files), QStringList{u"old.dump"_qs});
}

TEST_P(ServerBackupTest, AFolderThatDoesNotExistFails) {
  const BackupResult result = backupServerDatabase(testDatabase().settings(), target(u"没有/x.dump"_qs));
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.message.startsWith(u"备份失败："_qs)) << result.message.toStdString();
}

// Instantiated for PostgreSQL only, unlike the suites that run on both engines.
INSTANTIATE_TEST_SUITE_P(Engines, ServerBackupTest, ::testing::Values(DbEngine::PostgreSQL), test::engineName);

}  // namespace
}  // namespace hc
