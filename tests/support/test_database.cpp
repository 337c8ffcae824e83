/*
 * Gives each test a fresh database: a gn.db file in the object's temporary folder on SQLite, or a
 * newly created catalogue on the configured PostgreSQL server, which the destructor drops.
 * EngineTest builds one per test and opens its connection to it.
 */
#include "test_database.h"

#include <QDir>

#include "platform/db/db_error.h"
#include "scratch_catalogue.h"

namespace hc::test {
namespace {

bool ciRun() { return qEnvironmentVariable("CI") == QStringLiteral("true"); }

}  // namespace

bool TestDatabase::postgresConfigured() { return privateServerConfigured(); }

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
  settings_ = privateServer(uniqueCatalogueName(QStringLiteral("hc_test")));
  try {
    createCatalogue(settings_.database);
    available_ = true;
  } catch (const DbError& e) {
    whyNot_ = e.message();
  }
}

TestDatabase::~TestDatabase() {
  // The SQLite file needs no drop, because it goes with the temporary folder.
  if (available_ && settings_.engine == DbEngine::PostgreSQL) dropCatalogue(settings_.database);
}

void EngineTest::SetUp() {
  testDb_ = std::make_unique<TestDatabase>(engine());
  if (!testDb_->available()) {
    // GTEST_SKIP and FAIL both return from SetUp, so db_ stays null when the database is missing.
    if (engine() == DbEngine::PostgreSQL && !ciRun() && !TestDatabase::postgresConfigured())
      GTEST_SKIP() << testDb_->whyNot().toStdString();
    FAIL() << "database not available: " << testDb_->whyNot().toStdString();
  }
  db_ = testDb_->connect();
}

void EngineTest::TearDown() {
  // The connection is closed before the database it uses is dropped.
  db_.reset();
  testDb_.reset();
}

std::string engineName(const ::testing::TestParamInfo<DbEngine>& info) {
  return info.param == DbEngine::SQLite ? "SQLite" : "PostgreSQL";
}

}  // namespace hc::test
