#pragma once

#include <QTemporaryDir>
#include <memory>

#include "platform/db/database.h"

namespace hc::bench {

// A private, empty database for one scenario, removed when the object goes:
// a file in a temporary folder for SQLite, a temporary catalogue on the server
// named by HEATCHARGE_TEST_PGHOST, HEATCHARGE_TEST_PGPORT and
// HEATCHARGE_TEST_PGUSER for PostgreSQL. Throws DbError when it cannot be made.
class BenchDatabase {
 public:
  explicit BenchDatabase(DbEngine engine);
  ~BenchDatabase();
  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;

  std::unique_ptr<Database> connect() const { return Database::open(settings_); }

 private:
  QTemporaryDir dir_;
  ConnectionSettings settings_;
  bool createdCatalogue_ = false;
};

}  // namespace hc::bench
