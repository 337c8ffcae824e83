#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

#include "engine/core/kf_settings.h"
#include "platform/db/db_error.h"
#include "platform/ini/ini_file.h"
#include "web/read_only_role.h"
#include "web_fixture.h"

namespace hc {
namespace {

// The service's connection as its data folder gives it: on PostgreSQL a role
// set up by the packaging example, on SQLite gn.db opened read only.
class WebReadOnlyTest : public test::WebServerTest {
 protected:
  void SetUp() override {
    WebServerTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    if (engine() == DbEngine::PostgreSQL) createReaderRole();
  }

  void TearDown() override {
    if (!role_.isEmpty()) {
      db().exec(u"DROP OWNED BY "_qs + role_);
      db().exec(u"DROP ROLE "_qs + role_);
    }
    WebServerTest::TearDown();
  }

  // The role set-up of packaging/examples, under a name of this test's own.
  void createReaderRole() {
    role_ = testDatabase().settings().database + u"_web"_qs;
    QFile f(QStringLiteral(HEATCHARGE_WEB_ROLE_SQL));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(f.readAll())
                            .replace(u"heatcharge_web"_qs, role_)
                            .replace(u"DATABASE heatcharge "_qs, u"DATABASE "_qs + testDatabase().settings().database + u' ');
    for (const QString& statement : sql.split(u";\n"_qs)) {
      QStringList lines = statement.split(u'\n');
      // psql's own commands and the comments are not SQL.
      lines.removeIf([](const QString& l) {
        const QString t = l.trimmed();
        return t.isEmpty() || t.startsWith(u"--"_qs) || t.startsWith(u'\\');
      });
      if (!lines.isEmpty()) db().exec(lines.join(u'\n'));
    }
  }

  // kf.ini of the service's data folder; `withRole` names the reader role.
  void writeKfIni(bool withRole) {
    const QString kf = QDir(testDatabase().folder()).filePath(u"kf.ini"_qs);
    if (engine() == DbEngine::SQLite) return;  // no kf.ini: standalone
    const ConnectionSettings& c = testDatabase().settings();
    KfSettings s;
    s.runMode = u"网络版"_qs;
    s.server = c.host.startsWith(u'/') ? c.host : c.host + u':' + QString::number(c.port);
    s.user = c.user;
    s.database = c.database;
    ASSERT_TRUE(hc::writeKfIni(kf, s, nullptr));
    IniFile ini(kf);
    ASSERT_TRUE(ini.load());
    if (withRole) ini.setValue(u"网页用户名"_qs, u"值"_qs, role_);
    ASSERT_TRUE(ini.save());
  }

  QString role_;
};

TEST_P(WebReadOnlyTest, ServiceConnectionReadsButCannotWrite) {
  writeKfIni(true);
  const web::WebConfig c = web::readWebConfig(testDatabase().folder());
  ASSERT_TRUE(c.ok()) << c.error.toStdString();
  const auto reader = Database::open(c.database);
  EXPECT_EQ(web::refusalForWritingConnection(*reader), std::nullopt);
  EXPECT_EQ(reader->scalar(u"select count(*) from 客户资料"_qs).toInt(), 2);
  EXPECT_THROW(reader->exec(u"delete from 交费明细表"_qs), DbError);
  EXPECT_THROW(reader->exec(u"update 客户资料 set 客户姓名='x'"_qs), DbError);

  if (engine() == DbEngine::PostgreSQL) {
    // One column it may update is one too many.
    db().exec(u"GRANT UPDATE (收费备注) ON 交费明细表 TO "_qs + role_);
    EXPECT_TRUE(web::refusalForWritingConnection(*reader));
    db().exec(u"REVOKE UPDATE (收费备注) ON 交费明细表 FROM "_qs + role_);
  }

  // The program's own connection may write, so the service refuses it.
  const auto refusal = web::refusalForWritingConnection(db());
  ASSERT_TRUE(refusal);
  if (engine() == DbEngine::PostgreSQL) EXPECT_TRUE(refusal->contains(u"交费明细表"_qs)) << refusal->toStdString();
}

// The program as systemd starts it: refuses a role that can write, serves with the reader.
TEST_P(WebReadOnlyTest, ProgramRefusesAWritingRoleAndServesWithTheReader) {
  const QString code = codeFor(kHome);
  const QString program = QStringLiteral(HEATCHARGE_WEB_PROGRAM);
  const QStringList data{u"--data"_qs, testDatabase().folder()};
  if (engine() == DbEngine::PostgreSQL) {
    writeKfIni(false);
    QProcess refused;
    refused.start(program, data);
    ASSERT_TRUE(refused.waitForFinished(30000));
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(refused.readAllStandardError()).contains(u"交费明细表"_qs));
  }
  writeKfIni(true);
  QTcpServer probe;  // a free port for the program
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
  const int port = probe.serverPort();
  probe.close();
  QProcess served;
  served.start(program, QStringList(data) << u"--listen"_qs << u"127.0.0.1:%1"_qs.arg(port));
  httplib::Client client("127.0.0.1", port);
  auto home = client.Get("/");
  for (int i = 0; i < 100 && !home; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    home = client.Get("/");
  }
  ASSERT_TRUE(home) << served.readAllStandardError().toStdString();
  EXPECT_TRUE(QString::fromStdString(home->body).contains(u"一区"_qs));
  const auto account = client.Post("/account", form(kHome, code), "application/x-www-form-urlencoded");
  ASSERT_TRUE(account);
  EXPECT_EQ(account->status, 200) << account->body;
  served.terminate();
  ASSERT_TRUE(served.waitForFinished(10000));
  EXPECT_EQ(served.exitCode(), 0) << served.readAllStandardError().toStdString();
}

HC_ON_BOTH_ENGINES(WebReadOnlyTest);

}  // namespace
}  // namespace hc
