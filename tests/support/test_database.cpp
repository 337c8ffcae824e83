#include "test_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

#include "platform/db/db_error.h"

namespace hc::test {
namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

QString uniqueDatabaseName() {
  static QAtomicInt counter;
  return QStringLiteral("hc_test_%1_%2")
      .arg(QCoreApplication::applicationPid())
      .arg(counter.fetchAndAddRelaxed(1));
}

bool ciRun() { return env("CI") == QStringLiteral("true"); }

}  // namespace

bool TestDatabase::postgresConfigured() { return !env("HEATCHARGE_TEST_PGHOST").isEmpty(); }

ConnectionSettings TestDatabase::postgresServer(const QString& database) {
  ConnectionSettings s;
  s.engine = DbEngine::PostgreSQL;
  s.host = env("HEATCHARGE_TEST_PGHOST");
  s.port = env("HEATCHARGE_TEST_PGPORT").isEmpty() ? 5432 : env("HEATCHARGE_TEST_PGPORT").toInt();
  s.user = env("HEATCHARGE_TEST_PGUSER");
  s.database = database;
  return s;
}

TestDatabase::TestDatabase(DbEngine engine) {
  if (engine == DbEngine::SQLite) {
    settings_.engine = DbEngine::SQLite;
    settings_.file = QDir(dir_.path()).filePath(QStringLiteral("gn.db"));
    available_ = true;
    return;
  }
  if (!postgresConfigured()) {
    whyNot_ = QStringLiteral("HEATCHARGE_TEST_PGHOST is not set: no PostgreSQL server for the tests");
    return;
  }
  settings_ = postgresServer(uniqueDatabaseName());
  try {
    auto admin = Database::open(postgresServer(QStringLiteral("postgres")));
    admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                    .arg(settings_.database));
    available_ = true;
  } catch (const DbError& e) {
    whyNot_ = e.message();
  }
}

TestDatabase::~TestDatabase() {
  if (!available_ || settings_.engine != DbEngine::PostgreSQL) return;
  try {
    auto admin = Database::open(postgresServer(QStringLiteral("postgres")));
    admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings_.database));
  } catch (const DbError&) {
    // The server is going away with the test run anyway.
  }
}

void EngineTest::SetUp() {
  testDb_ = std::make_unique<TestDatabase>(engine());
  if (!testDb_->available()) {
    if (engine() == DbEngine::PostgreSQL && !ciRun() && !TestDatabase::postgresConfigured())
      GTEST_SKIP() << testDb_->whyNot().toStdString();
    FAIL() << "database not available: " << testDb_->whyNot().toStdString();
  }
  db_ = testDb_->connect();
}

void EngineTest::TearDown() {
  db_.reset();
  testDb_.reset();
}

std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
  return info.param == DbEngine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace hc::test
