#include "bench_database.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

#include "platform/db/db_error.h"

namespace hc::bench {
namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

ConnectionSettings serverSettings(const QString& database) {
  if (env("HEATCHARGE_TEST_PGHOST").isEmpty())
    throw DbError(QStringLiteral("HEATCHARGE_TEST_PGHOST is not set: no PostgreSQL server to run on"));
  ConnectionSettings s;
  s.engine = DbEngine::PostgreSQL;
  s.host = env("HEATCHARGE_TEST_PGHOST");
  s.port = env("HEATCHARGE_TEST_PGPORT").isEmpty() ? 5432 : env("HEATCHARGE_TEST_PGPORT").toInt();
  s.user = env("HEATCHARGE_TEST_PGUSER");
  s.database = database;
  return s;
}

QString uniqueCatalogueName() {
  static QAtomicInt counter;
  return QStringLiteral("hc_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

}  // namespace

BenchDatabase::BenchDatabase(DbEngine engine) {
  if (engine == DbEngine::SQLite) {
    if (!dir_.isValid()) throw DbError(QStringLiteral("no temporary folder for the SQLite file"));
    settings_.engine = DbEngine::SQLite;
    settings_.file = QDir(dir_.path()).filePath(QStringLiteral("gn.db"));
    return;
  }
  settings_ = serverSettings(uniqueCatalogueName());
  auto admin = Database::open(serverSettings(QStringLiteral("postgres")));
  admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'")
                  .arg(settings_.database));
  createdCatalogue_ = true;
}

BenchDatabase::~BenchDatabase() {
  if (!createdCatalogue_) return;
  try {
    auto admin = Database::open(serverSettings(QStringLiteral("postgres")));
    admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(settings_.database));
  } catch (const DbError&) {
    // The private server goes away after the run anyway.
  }
}

}  // namespace hc::bench
