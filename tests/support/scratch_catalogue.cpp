/*
 * Manages throw-away PostgreSQL catalogues on a server named by HEATCHARGE_TEST_* environment
 * variables. Creating and dropping go through a fresh connection to the server's postgres
 * database, because PostgreSQL cannot create from, or drop, the catalogue a session is connected
 * to.
 */
#include "scratch_catalogue.h"

#include <QAtomicInt>
#include <QCoreApplication>

#include "platform/db/db_error.h"

namespace hc {
namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

std::unique_ptr<Database> maintenanceConnection() { return Database::open(privateServer(u"postgres"_qs)); }

}  // namespace

bool privateServerConfigured() { return !env("HEATCHARGE_TEST_PGHOST").isEmpty(); }

ConnectionSettings privateServer(const QString& database) {
  if (!privateServerConfigured())
    throw DbError(u"HEATCHARGE_TEST_PGHOST is not set: no PostgreSQL server for tests or benchmarks"_qs);
  ConnectionSettings s;
  s.engine = DbEngine::PostgreSQL;
  s.host = env("HEATCHARGE_TEST_PGHOST");
  // An unset port falls back to 5432.
  s.port = env("HEATCHARGE_TEST_PGPORT").isEmpty() ? 5432 : env("HEATCHARGE_TEST_PGPORT").toInt();
  s.user = env("HEATCHARGE_TEST_PGUSER");
  s.database = database;
  return s;
}

QString uniqueCatalogueName(const QString& prefix) {
  // The process id and an atomic counter give, for example, "t_4242_0" then "t_4242_1", even for
  // calls from several threads.
  static QAtomicInt counter;
  return u"%1_%2_%3"_qs.arg(prefix).arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
}

void createCatalogue(const QString& name) {
  // The name is made by uniqueCatalogueName: letters, digits and '_' only.
  maintenanceConnection()->exec(
      u"CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"_qs.arg(name));
}

void dropCatalogue(const QString& name) {
  try {
    // FORCE ends other sessions still connected so that the drop can proceed.
    maintenanceConnection()->exec(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_qs.arg(name));
  } catch (const DbError&) {
    // The private server goes away after the run anyway.
  }
}

}  // namespace hc
