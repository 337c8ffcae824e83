#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "platform/db/database.h"

namespace hc::test {

// A private, empty database on one engine, dropped when the object goes.
// PostgreSQL is reached through HEATCHARGE_TEST_PGHOST (socket folder or host),
// HEATCHARGE_TEST_PGPORT and HEATCHARGE_TEST_PGUSER, which scripts/test.sh sets.
class TestDatabase {
 public:
  explicit TestDatabase(DbEngine engine);
  ~TestDatabase();

  // False when the engine is not reachable here (PostgreSQL without a server);
  // `whyNot()` then says why.
  bool available() const { return available_; }
  QString whyNot() const { return whyNot_; }

  const ConnectionSettings& settings() const { return settings_; }
  // A folder that lives as long as this object (for gn.db, temp.db, ini files).
  QString folder() const { return dir_.path(); }
  // Opens another connection to the same database.
  std::unique_ptr<Database> connect() const { return Database::open(settings_); }

  static bool postgresConfigured();

 private:
  QTemporaryDir dir_;
  ConnectionSettings settings_;
  bool available_ = false;
  QString whyNot_;
};

// Base of every test that touches a database: it runs once per engine.
// A missing PostgreSQL is a skip on a developer's machine and a failure when CI=true.
class EngineTest : public ::testing::TestWithParam<DbEngine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  DbEngine engine() const { return GetParam(); }
  Database& db() { return *db_; }
  TestDatabase& testDatabase() { return *testDb_; }

 private:
  std::unique_ptr<TestDatabase> testDb_;
  std::unique_ptr<Database> db_;
};

std::string engineName(const ::testing::TestParamInfo<DbEngine>& info);

}  // namespace hc::test

// Runs a suite derived from EngineTest on both engines.
#define HC_ON_BOTH_ENGINES(Suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                 \
                           ::testing::Values(::hc::DbEngine::SQLite, ::hc::DbEngine::PostgreSQL), \
                           ::hc::test::engineName)
