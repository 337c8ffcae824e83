/*
 * Sets up schema tests. SetUp installs the main schema on the EngineTest database with a default
 * session, and TearDown destroys the data module before the base class tears down. The helpers
 * change either the process session or the 登陆 rows. dataModule builds its module lazily on first
 * use and, for PostgreSQL, writes kf.ini first.
 */
#include "fixtures.h"

#include "engine/access/rights.h"
#include "engine/core/schema_install.h"
#include "engine/core/session.h"

namespace hc::test {

void SchemaTest::SetUp() {
  EngineTest::SetUp();
  // The install is skipped when the base setup skipped or failed.
  if (IsSkipped() || HasFailure()) return;
  session() = Session();
  installMainSchema(db(), QStringLiteral("1"), kAdminPassword);
}

DataModule& SchemaTest::dataModule() {
  if (!dataModule_) {
    const ConnectionSettings& c = testDatabase().settings();
    if (c.engine == DbEngine::PostgreSQL) {
      KfSettings kf;
      kf.runMode = QStringLiteral("网络版");
      // A socket folder is taken as it is; a host gets its port.
      kf.server = c.host.startsWith(u'/') ? c.host : c.host + QStringLiteral(":") + QString::number(c.port);
      kf.user = c.user;
      kf.database = c.database;
      writeKfIni(testDatabase().folder() + QStringLiteral("/kf.ini"), kf, nullptr);
    }
    dataModule_ = std::make_unique<DataModule>(DataFolder(testDatabase().folder()),
                                               QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR));
    dataModule_->start();
  }
  return *dataModule_;
}

void SchemaTest::TearDown() {
  // The module is released first, while the base class's database still exists.
  dataModule_.reset();
  session() = Session();
  EngineTest::TearDown();
}

Session administratorSession() {
  Session s;
  s.yonghuming = QStringLiteral("admin");
  s.quanxian = QStringLiteral("总部");
  // All nine right texts receive fullRights().
  for (QString* r : {&s.right1, &s.right2, &s.right3, &s.right4, &s.right5, &s.right6, &s.right7, &s.right8, &s.right9})
    *r = fullRights();
  return s;
}

void SchemaTest::actAsAdministrator() {
  Session& s = session();
  const Session administrator = administratorSession();
  s.yonghuming = administrator.yonghuming;
  s.quanxian = administrator.quanxian;
  // Only the name, the level and the nine rights are copied, so the session's other fields keep
  // their values.
  for (int column = 1; column <= 9; ++column) setRightText(s, column, rightText(administrator, column));
}

void SchemaTest::addOperatorWithEveryRight(const QString& name) {
  QVariantMap p{{QStringLiteral("用户"), name}, {QStringLiteral("权限"), QStringLiteral("总部")}};
  QStringList columns{QStringLiteral("用户"), QStringLiteral("权限")};
  for (int i = 1; i <= 9; ++i) {
    columns.append(QStringLiteral("right%1").arg(i));
    p.insert(QStringLiteral("right%1").arg(i), fullRights());
  }
  QStringList values;
  // This gives placeholders such as ":用户,:权限,:right1", matching the keys of p.
  for (const QString& c : columns) values.append(u':' + c);
  db().exec(QStringLiteral("insert into 登陆 (%1) values (%2)").arg(columns.join(u','), values.join(u',')), p);
}

void SchemaTest::setStoredRight(const QString& name, int column, int position, bool granted) {
  const QString field = QStringLiteral("right%1").arg(column);
  QString text = db().scalar(QStringLiteral("select %1 from 登陆 where 用户=:用户").arg(field),
                             {{QStringLiteral("用户"), name}})
                     .toString();
  // A shorter stored text is padded with '1' up to position: "10" with position 5 becomes "10111"
  // before character 5 is set. position must be at least 1.
  if (text.size() < position) text = text.leftJustified(position, u'1');
  text[position - 1] = granted ? u'1' : u'0';
  db().exec(QStringLiteral("update 登陆 set %1=:值 where 用户=:用户").arg(field),
            {{QStringLiteral("值"), text}, {QStringLiteral("用户"), name}});
}

void SchemaTest::setDatabaseYear(const QString& year) {
  db().exec(QStringLiteral("update 当前收费年度 set 当前收费年度=:年度"), {{QStringLiteral("年度"), year}});
}

}  // namespace hc::test
