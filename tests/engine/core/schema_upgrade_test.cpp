#include "engine/core/schema_upgrade.h"

#include <gtest/gtest.h>

#include <QDir>

#include "engine/core/run_log.h"
#include "platform/db/database.h"
#include "support/test_database.h"

namespace hc {
namespace {

TEST(UpgradeVersions, CompareAsNumbersWithoutPoints) {
  EXPECT_EQ(normaliseVersion(u"2.1.3"_qs), u"213"_qs);
  EXPECT_LT(compareVersions(u"9"_qs, u"10"_qs), 0);
  EXPECT_LT(compareVersions(u"2.9"_qs, u"2.10"_qs), 0);  // 29 < 210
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
  EXPECT_EQ(db().scalar(u"select v from 顺序"_qs).toString(), u"10"_qs);
  EXPECT_FALSE(db().tableExists(u"已经做过"_qs));
  EXPECT_EQ(version(), u"10"_qs);
  // A second start has nothing to do and keeps the version.
  EXPECT_EQ(upgradeMainDatabase(db(), *commands_).ran, 0);
  EXPECT_EQ(version(), u"10"_qs);
}

TEST_P(UpgradeTest, AFailingStatementIsSkippedAndLoggedWithItsVersion) {
  command(u"1.1"_qs, u"create table 甲 (v int)"_qs);
  command(u"1.2"_qs, u"alter table 没有的表 add column x int"_qs);
  command(u"1.3"_qs, u"create table 乙 (v int)"_qs);
  const UpgradeResult r = upgradeMainDatabase(db(), *commands_);
  EXPECT_EQ(r.ran, 2);
  EXPECT_EQ(r.failed, 1);
  EXPECT_TRUE(db().tableExists(u"乙"_qs));
  EXPECT_EQ(version(), u"13"_qs);
  const ResultTable log = runLogRows(db());
  ASSERT_EQ(log.rowCount(), 1);
  const QString remark = log.rows[0][3].toString();
  EXPECT_TRUE(remark.contains(u"1.2"_qs)) << remark.toStdString();
  EXPECT_TRUE(remark.contains(u"没有的表"_qs)) << remark.toStdString();  // the engine's message names it
}

TEST_P(UpgradeTest, NoRowsForTheTargetRecordsAnEmptyVersion) {
  db().exec(u"insert into 版本号 values ('5')"_qs);
  command(u"6"_qs, u"create table 丙 (v int)"_qs, u"本地"_qs);
  EXPECT_EQ(upgradeMainDatabase(db(), *commands_).ran, 0);
  EXPECT_EQ(version(), QString());
}

TEST_P(UpgradeTest, ScratchDatabaseWithoutVersionTableIsUpgradedAtOnce) {
  ConnectionSettings c;
  c.file = QDir(testDatabase().folder()).filePath(u"temp.db"_qs);
  auto scratch = Database::open(c);
  command(u"2.0"_qs, u"create table 临时 (v int)"_qs, u"本地"_qs);
  const UpgradeResult r = upgradeScratchDatabase(*scratch, *commands_, db());
  EXPECT_EQ(r.ran, 1);
  EXPECT_TRUE(scratch->tableExists(u"临时"_qs));
  // The scratch target is recorded as written, with its points.
  EXPECT_EQ(scratch->scalar(u"select 版本号 from 版本号"_qs).toString(), u"2.0"_qs);
  EXPECT_EQ(upgradeScratchDatabase(*scratch, *commands_, db()).ran, 0);
}

HC_ON_BOTH_ENGINES(UpgradeTest);

}  // namespace
}  // namespace hc
