/*
 * Tests the runner that reads statements from a 命令表 in a separate command database and applies
 * those for this database's target word whose version is above the stored 版本号, in numeric version
 * order. Versions compare with their points removed. A failing statement is logged to 运行日志 and
 * skipped, and the stored version only rises. Two threads racing, a forked child stopped after
 * each statement in turn, and a held advisory lock check that each statement runs once and that a
 * waiting program is told first.
 */
#include "engine/core/schema_upgrade.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/core/run_log.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/test_database.h"

namespace hc {
namespace {

TEST(UpgradeVersions, CompareAsNumbersWithoutPoints) {
  // Points are dropped, so 2.1.3 compares as 213.
  EXPECT_EQ(normaliseVersion(u"2.1.3"_qs), u"213"_qs);
  EXPECT_LT(compareVersions(u"9"_qs, u"10"_qs), 0);
  EXPECT_LT(compareVersions(u"2.9"_qs, u"2.10"_qs), 0);  // 29 < 210
  // Leading zeros do not count; an empty version is below any other and equal to another empty
  // one.
  EXPECT_EQ(compareVersions(u"010"_qs, u"10"_qs), 0);
  EXPECT_LT(compareVersions(QString(), u"1"_qs), 0);
  EXPECT_EQ(compareVersions(QString(), QString()), 0);
}

class UpgradeTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    ConnectionSettings c;
    c.file = QDir(testDatabase().folder()).filePath(u"buding.db"_qs);
    commands_ = Database::open(c);
    commands_->exec(u"create table 命令表 (版本号 text, 数据库 text, sql语句 text)"_qs);
    db().exec(u"create table 版本号 (版本号 varchar(55))"_qs);
    db().exec(u"create table 运行日志 (用户名 varchar(50), 行为 varchar(50), 操作时间 varchar(19), 备注 varchar(500))"_qs);
    // word_ is the 数据库 value that marks commands for this main database; command() uses it unless
    // another target such as 本地 is given.
    word_ = upgradeTargetWord(db());
  }

  void command(const QString& version, const QString& sql, const QString& word = {}) {
    commands_->exec(u"insert into 命令表 values (:v, :w, :s)"_qs,
                    {{u"v"_qs, version}, {u"w"_qs, word.isEmpty() ? word_ : word}, {u"s"_qs, sql}});
  }
  QString version() { return db().scalar(u"select 版本号 from 版本号"_qs).toString(); }

  std::unique_ptr<Database> commands_;
  QString word_;
};

TEST_P(UpgradeTest, RunsPendingStatementsInNumericVersionOrder) {
  db().exec(u"insert into 版本号 values ('8')"_qs);
  command(u"10"_qs, u"insert into 顺序 values ('10')"_qs);
  command(u"9"_qs, u"create table 顺序 (v varchar(5))"_qs);
  command(u"7"_qs, u"create table 已经做过 (v int)"_qs);  // at or below the current version
  command(u"11"_qs, u"should not run"_qs, u"本地"_qs);    // another target
  const UpgradeResult r = upgradeMainDatabase(db(), *commands_);
  EXPECT_EQ(r.ran, 2);
  EXPECT_EQ(r.failed, 0);
  // Version 9 made the table before version 10 inserted into it, although 10 was added to 命令表
  // first.
  EXPECT_EQ(db().scalar(u"select v from 顺序"_qs).toString(), u"10"_qs);
  EXPECT_FALSE(db().tableExists(u"已经做过"_qs));
  // The stored version becomes the highest version that ran.
  EXPECT_EQ(version(), u"10"_qs);
  // A second start has nothing to do and keeps the version.
  EXPECT_EQ(upgradeMainDatabase(db(), *commands_).ran, 0);
  EXPECT_EQ(version(), u"10"_qs);
}

TEST_P(UpgradeTest, AFailingStatementIsSkippedAndLoggedWithItsVersion) {
  // 版本号 has no row here, so every command is pending.
  command(u"1.1"_qs, u"create table 甲 (v int)"_qs);
  command(u"1.2"_qs, u"alter table 没有的表 add column x int"_qs);
  command(u"1.3"_qs, u"create table 乙 (v int)"_qs);
  const UpgradeResult r = upgradeMainDatabase(db(), *commands_);
  // ran counts only the statements that succeeded; the failure is counted in failed.
  EXPECT_EQ(r.ran, 2);
  EXPECT_EQ(r.failed, 1);
  EXPECT_TRUE(db().tableExists(u"乙"_qs));
  // 1.3 is stored without its point, as 13.
  EXPECT_EQ(version(), u"13"_qs);
  const ResultTable log = runLogRows(db());
  ASSERT_EQ(log.rowCount(), 1);
  const QString remark = log.rows[0][3].toString();
  EXPECT_TRUE(remark.contains(u"1.2"_qs)) << remark.toStdString();
  EXPECT_TRUE(remark.contains(u"没有的表"_qs)) << remark.toStdString();  // the engine's message names it
}

TEST_P(UpgradeTest, TheVersionNeverFalls) {
  // A newer program reached 12; an older one ships commands up to 10 only, or
  // none for this target at all.
  db().exec(u"insert into 版本号 values ('12')"_qs);
  command(u"6"_qs, u"create table 丙 (v int)"_qs, u"本地"_qs);
  // The only command targets 本地, so nothing runs for this database.
  EXPECT_EQ(upgradeMainDatabase(db(), *commands_).ran, 0);
  EXPECT_EQ(version(), u"12"_qs);
  // 1.0 becomes 10 and 11 stays 11, both below 12, so neither runs.
  command(u"1.0"_qs, u"create table 丁 (v int)"_qs);
  command(u"11"_qs, u"create table 戊 (v int)"_qs);
  EXPECT_EQ(upgradeMainDatabase(db(), *commands_).ran, 0);
  EXPECT_EQ(version(), u"12"_qs);
  EXPECT_FALSE(db().tableExists(u"戊"_qs));
  // One version row remains; the version is kept in that single row.
  EXPECT_EQ(db().scalar(u"select count(*) from 版本号"_qs).toInt(), 1);
}

TEST_P(UpgradeTest, ScratchDatabaseWithoutVersionTableIsUpgradedAtOnce) {
  ConnectionSettings c;
  c.file = QDir(testDatabase().folder()).filePath(u"temp.db"_qs);
  auto scratch = Database::open(c);
  command(u"2.0"_qs, u"create table 临时 (v int)"_qs, u"本地"_qs);
  // The scratch file has no 版本号 table yet; the 本地 commands run on it.
  const UpgradeResult r = upgradeScratchDatabase(*scratch, *commands_, db());
  EXPECT_EQ(r.ran, 1);
  EXPECT_TRUE(scratch->tableExists(u"临时"_qs));
  // The scratch target is recorded as written, with its points.
  EXPECT_EQ(scratch->scalar(u"select 版本号 from 版本号"_qs).toString(), u"2.0"_qs);
  // The second call finds nothing above 2.0.
  EXPECT_EQ(upgradeScratchDatabase(*scratch, *commands_, db()).ran, 0);
}

TEST_P(UpgradeTest, TwoProgramsUpgradingAtOnceRunEachStatementOnce) {
  db().exec(u"create table 计数 (n int)"_qs);
  db().exec(u"insert into 计数 values (0)"_qs);
  const ConnectionSettings commandFile = commands_->settings();
  for (int round = 1; round <= 4; ++round) {
    // Each round adds two statements under the next version number; together they add 101 to the
    // counter when each runs exactly once.
    command(QString::number(round), u"update 计数 set n = n + 1"_qs);
    command(QString::number(round), u"update 计数 set n = n + 100"_qs);
    QSemaphore started;
    std::atomic<bool> go{false};
    // Each thread opens its own connections, reports it is ready, then spins on go so that both
    // upgrades start together.
    const auto program = [&] {
      auto main = testDatabase().connect();
      auto commands = Database::open(commandFile);
      started.release();
      while (!go) QThread::yieldCurrentThread();
      upgradeMainDatabase(*main, *commands);
    };
    std::thread a(program), b(program);
    started.acquire(2);
    go = true;
    a.join();
    b.join();
    // After round k the counter is 101 × k, so round 3 expects 303.
    EXPECT_EQ(db().scalar(u"select n from 计数"_qs).toInt(), 101 * round);
    EXPECT_EQ(db().scalar(u"select count(*) from 版本号"_qs).toInt(), 1);
    EXPECT_EQ(version(), QString::number(round));
  }
}

// Runs `work` in a child process and returns its exit code; the child ends with
// 0 when `work` returns and 3 when it throws.
template <class Work>
int exitCodeOfChild(Work&& work) {
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 0;
    try {
      work();
    } catch (...) {
      code = 3;
    }
    // _exit ends the child without running the parent's atexit handlers or static destructors.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 when the child did not exit normally, for example when a signal ended it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_P(UpgradeTest, AProgramKilledMidVersionLeavesThePreviousVersionAndTheNextStartRunsItOnce) {
  db().exec(u"create table 计数 (n int)"_qs);
  db().exec(u"insert into 计数 values (0)"_qs);
  command(u"1"_qs, u"update 计数 set n = n + 1"_qs);
  upgradeMainDatabase(db(), *commands_);
  command(u"2"_qs, u"update 计数 set n = n + 10"_qs);
  command(u"2"_qs, u"create table 第二版 (v int)"_qs);
  command(u"2"_qs, u"update 计数 set n = n + 100"_qs);
  const ConnectionSettings commandFile = commands_->settings();
  // End the program after the first statement, then the second, ... until a
  // start gets through; each killed start leaves version 1 or version 2 exactly,
  // and a start after a kill runs version 2 once.
  int code = Database::kFaultExitCode;
  int n = 0;
  int killedBefore = 0;
  while (code == Database::kFaultExitCode && n < 60) {
    ++n;
    code = exitCodeOfChild([&] {
      auto main = testDatabase().connect();
      auto commands = Database::open(commandFile);
      // The child's process ends after n statements, so each pass cuts one statement later.
      Database::exitAfterStatements(n);
      upgradeMainDatabase(*main, *commands);
    });
    // Before means version 1's state (counter 1, no table); after means 1 + 10 + 100 = 111 with
    // the table. Any other mix would show version 2 half applied.
    const bool before = version() == u"1"_qs && db().scalar(u"select n from 计数"_qs).toInt() == 1 &&
                        !db().tableExists(u"第二版"_qs);
    const bool after = version() == u"2"_qs && db().scalar(u"select n from 计数"_qs).toInt() == 111 &&
                       db().tableExists(u"第二版"_qs);
    ASSERT_TRUE(before || after) << "killed after statement " << n;
    if (before) ++killedBefore;
  }
  EXPECT_EQ(code, 0);
  EXPECT_GT(killedBefore, 3);  // the version's statements were among the kill points
  EXPECT_EQ(version(), u"2"_qs);
  EXPECT_EQ(db().scalar(u"select n from 计数"_qs).toInt(), 111);
  EXPECT_EQ(db().scalar(u"select count(*) from 版本号"_qs).toInt(), 1);
  // After the successful start nothing is left pending.
  EXPECT_EQ(upgradeMainDatabase(db(), *commands_).ran, 0);
}

TEST_P(UpgradeTest, AWaitingProgramIsToldBeforeItWaits) {
  int told = 0;
  const auto notice = [&] { ++told; };
  // With no other program holding the upgrade lock, the notice is not called.
  noticeUpgradeWait(db(), notice);
  EXPECT_EQ(told, 0);
  {
    auto other = testDatabase().connect();
    // The other program is creating or upgrading the database.
    Transaction upgrading(*other);
    AdvisoryLock lock(*other, LockKey::Upgrade);
    noticeUpgradeWait(db(), notice);
    EXPECT_EQ(told, 1);
  }
  noticeUpgradeWait(db(), notice);
  // The lock was released at the end of the scope, so no second notice is given.
  EXPECT_EQ(told, 1);
  if (engine() == DbEngine::SQLite) {  // the probe does not leave the wait switched off
    EXPECT_EQ(db().scalar(u"PRAGMA busy_timeout"_qs).toInt(), db().settings().busyTimeoutMs);
  }
}

HC_ON_BOTH_ENGINES(UpgradeTest);

}  // namespace
}  // namespace hc
