/*
 * Runs the headless batch program as a child process against a fixture database and checks two of
 * its commands end to end on both engines. The first command is a backup: the restored copy must
 * hold the same rows as the live database. The second is SMS sending, served by a fake gateway
 * inside this process: queued messages must go out once, and nothing goes out without an account.
 * Each run gets the admin password through HEATCHARGE_PASSWORD and the fixture folder through
 * --data. The tests then compare exit codes, stderr and stdout text, and database rows.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "engine/admin/server_backup.h"
#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_gateway.h"
#include "engine/sms/sms_queue.h"
#include "engine/sms/sms_settings.h"
#include "platform/db/database.h"
#include "support/fake_sms_gateway.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class BatchBackupTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // When the base fixture skipped or failed there is no usable database, so nothing is seeded.
    if (IsSkipped() || HasFailure()) return;
    dataModule();  // kf.ini of the engine
    // The doubled quote stores a name that contains a single quote, so the row comparison also
    // covers quoting in the backup.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,热费金额) values ('甲','户''主','使用',12345678),"
              "('乙','户主二','停供',0)"_qs);
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('甲','2026','供暖年费',12345678,5)"_qs);
  }

  // Returns the exit status separately from the code, so a caller can tell a crash apart from a
  // normal exit with a nonzero code. The wait is bounded at 300 s.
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

  // Flattens the four tables, each ordered by its first column, into "table:cell|cell" strings, so
  // two databases compare as one list. The table prefix keeps identical cells in different tables
  // from matching.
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
    // An SQLite backup is itself a database file, so it is opened directly as the connection file.
    if (engine() == DbEngine::SQLite) {
      ConnectionSettings s;
      s.file = backup;
      return Database::open(s);
    }
    // PostgreSQL: a fresh empty database is held in the caller's holder, so it outlives this
    // function and the returned connection. pg_restore is taken from the folder where pg_dump was
    // found.
    holder = std::make_unique<test::TestDatabase>(DbEngine::PostgreSQL);
    const ConnectionSettings& target = holder->settings();
    const QString pgRestore = QFileInfo(findPgDump()).dir().filePath(u"pg_restore"_qs);
    QProcess p;
    p.start(pgRestore, {u"--no-owner"_qs, u"-h"_qs, target.host, u"-p"_qs, QString::number(target.port), u"-U"_qs,
                        target.user, u"-d"_qs, target.database, backup});
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return holder->connect();
  }
};

TEST_P(BatchBackupTest, ARestoreOfTheBackupHasTheSameRows) {
  // The target sits in a subfolder with a non-ASCII name, which is created before the run.
  const QString backup = QDir(testDatabase().folder()).filePath(u"备份/gn-备份.bak"_qs);
  QDir().mkpath(QFileInfo(backup).path());
  int code = -1;
  QString err;
  // Checked before the code, because exitCode() carries no meaning after a crash.
  ASSERT_EQ(run({u"backup"_qs, backup, u"--operator"_qs, u"admin"_qs}, &code, &err), QProcess::NormalExit);
  ASSERT_EQ(code, 0) << err.toStdString();
  std::unique_ptr<test::TestDatabase> holder;
  auto restored = restore(backup, holder);
  ASSERT_TRUE(restored);
  // The reference is the live fixture database, read after the backup ran.
  EXPECT_EQ(rowsOf(*restored), rowsOf(db()));
}

HC_ON_BOTH_ENGINES(BatchBackupTest);

// The morning reminders: the due messages go out once through the gateway.
class BatchSmsTest : public test::SchemaTest {
 protected:
  // Runs the program while this process keeps the fake gateway answering.
  int sendDue(QString* out, QString* err) {
    // The fake gateway answers from this process's event loop. A plain blocking waitForFinished
    // would starve it, so events are pumped in 20 ms slices until the child ends or 120 s pass.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HEATCHARGE_PASSWORD"_qs, test::kAdminPassword);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(HEATCHARGE_BATCH_PROGRAM),
            {u"sms-send"_qs, u"--operator"_qs, u"admin"_qs, u"--data"_qs, testDatabase().folder()});
    const QDeadlineTimer guard(120000);
    while (p.state() != QProcess::NotRunning && !guard.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      p.waitForFinished(20);
    }
    *out = QString::fromUtf8(p.readAllStandardOutput());
    *err = QString::fromUtf8(p.readAllStandardError());
    // Still running after the deadline gives -1, which no expected program code matches.
    return p.state() == QProcess::NotRunning ? p.exitCode() : -1;
  }
  test::FakeSmsGateway gateway_;
};

TEST_P(BatchSmsTest, TheDueMessagesAreSentOnceAndWithoutAnAccountNoneIs) {
  dataModule();
  actAsAdministrator();
  SmsGatewaySettings settings;
  // Both gateway kinds point at the fake gateway on loopback, so whichever one the account picks
  // reaches it.
  settings.gateway0739 = settings.gateway106 = {u"127.0.0.1"_qs, gateway_.port()};
  ASSERT_EQ(saveSmsGatewaySettings(db(), settings), QString());
  // One call queues two numbers, separated by a newline, with the same text.
  ASSERT_EQ(queueMessages(db(), session(), u"13800000001\n13800000002"_qs, u"请交费"_qs, {}).refusal, QString());
  QString out, err;
  // No account is saved yet, so the run must end with code 1 and the account message. The final
  // count of two sent rows shows nothing went out here.
  EXPECT_EQ(sendDue(&out, &err), 1);
  EXPECT_TRUE(err.contains(u"没有设置短信帐户"_qs)) << err.toStdString();

  ASSERT_EQ(saveSmsAccount(db(), session(), {u"acct"_qs, u"pw"_qs, GatewayKind::Kind0739}), QString());
  // With the account saved and the gateway answering "1", both queued messages count as sent.
  gateway_.setSendAnswer(test::FakeSmsGateway::reply(u"1"_qs));
  EXPECT_EQ(sendDue(&out, &err), 0) << err.toStdString();
  EXPECT_EQ(out.trimmed(), u"短信发送完毕：成功2条，失败0条"_qs);
  // The second run finds nothing due, which is what proves each message goes out only once.
  EXPECT_EQ(sendDue(&out, &err), 0) << err.toStdString();
  EXPECT_EQ(out.trimmed(), u"短信发送完毕：成功0条，失败0条"_qs);
  EXPECT_EQ(db().scalar(u"select count(*) from fasongneirong where fasongwanbi=1"_qs).toInt(), 2);
}

HC_ON_BOTH_ENGINES(BatchSmsTest);

}  // namespace
}  // namespace hc
