#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "engine/admin/server_backup.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class BatchBackupTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dataModule();  // kf.ini of the engine
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,热费金额) values ('甲','户''主','使用',12345678),"
              "('乙','户主二','停供',0)"_qs);
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('甲','2026','供暖年费',12345678,5)"_qs);
  }

  QProcess::ExitStatus run(const QStringList& args, int* code, QString* err) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HEATCHARGE_PASSWORD"_qs, test::kAdminPassword);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HEATCHARGE_BATCH_PROGRAM), args + QStringList{u"--data"_qs, testDatabase().folder()});
    p.waitForFinished(300000);
    *code = p.exitCode();
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus();
  }

  static QStringList rowsOf(Database& d) {
    QStringList out;
    for (const char* table : {"客户资料", "欠费明细表", "登陆", "当前收费年度"}) {
      const QString sql = u"select * from %1 order by 1"_qs.arg(QString::fromUtf8(table));
      for (const QVariantList& r : d.select(sql).rows) {
        QStringList cells;
        for (const QVariant& v : r) cells.append(v.toString());
        out.append(QString::fromUtf8(table) + u':' + cells.join(u'|'));
      }
    }
    return out;
  }

  // The backup brought back the way an administrator would: the copied file
  // opened as it is, or the dump restored into an empty catalogue.
  std::unique_ptr<Database> restore(const QString& backup, std::unique_ptr<test::TestDatabase>& holder) {
    if (engine() == DbEngine::SQLite) {
      ConnectionSettings s;
      s.file = backup;
      return Database::open(s);
    }
    holder = std::make_unique<test::TestDatabase>(DbEngine::PostgreSQL);
    const ConnectionSettings& target = holder->settings();
    const QString pgRestore = QFileInfo(findPgDump()).dir().filePath(u"pg_restore"_qs);
    QProcess p;
    p.start(pgRestore, {u"--no-owner"_qs, u"-h"_qs, target.host, u"-p"_qs, QString::number(target.port), u"-U"_qs,
                        target.user, u"-d"_qs, target.database, backup});
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return holder->connect();
  }
};

TEST_P(BatchBackupTest, ARestoreOfTheBackupHasTheSameRows) {
  const QString backup = QDir(testDatabase().folder()).filePath(u"备份/gn-备份.bak"_qs);
  QDir().mkpath(QFileInfo(backup).path());
  int code = -1;
  QString err;
  ASSERT_EQ(run({u"backup"_qs, backup, u"--operator"_qs, u"admin"_qs}, &code, &err), QProcess::NormalExit);
  // The standalone backup arrives with its own branch; until then the program says so.
  if (code != 0 && err.contains(u"尚未开放"_qs)) GTEST_SKIP() << err.toStdString();
  ASSERT_EQ(code, 0) << err.toStdString();
  std::unique_ptr<test::TestDatabase> holder;
  auto restored = restore(backup, holder);
  ASSERT_TRUE(restored);
  EXPECT_EQ(rowsOf(*restored), rowsOf(db()));
}

HC_ON_BOTH_ENGINES(BatchBackupTest);

class BatchSmsTest : public test::SchemaTest {};

TEST_P(BatchSmsTest, WithoutAnAccountNothingIsSentAndTheRunSaysWhy) {
  dataModule();
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"HEATCHARGE_PASSWORD"_qs, test::kAdminPassword);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(HEATCHARGE_BATCH_PROGRAM),
          {u"sms-send"_qs, u"--operator"_qs, u"admin"_qs, u"--data"_qs, testDatabase().folder()});
  ASSERT_TRUE(p.waitForFinished(120000));
  const QString err = QString::fromUtf8(p.readAllStandardError());
  if (err.contains(u"尚未开放"_qs)) GTEST_SKIP() << err.toStdString();
  EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
  EXPECT_TRUE(err.contains(u"没有发送短信"_qs)) << err.toStdString();
}

HC_ON_BOTH_ENGINES(BatchSmsTest);

}  // namespace
}  // namespace hc
