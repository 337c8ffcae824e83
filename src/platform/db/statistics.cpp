#include "platform/db/statistics.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

// The tables of `tables` whose statistics PostgreSQL's own rule would renew:
// never analysed, or more rows changed since the last analyse than 50 and a
// tenth of the table (autovacuum's default threshold). A table that grew by a
// few rows keeps its statistics: analysing it costs as much as a big change.
QStringList staleTables(Database& db, const QStringList& tables) {
  // What this connection's work changed reaches the shared counts when it is
  // idle, and at once only when asked; this statement asks.
  db.exec(u"select pg_stat_force_next_flush()"_qs);
  QStringList names;
  QVariantMap p;
  for (int i = 0; i < tables.size(); ++i) {
    names.append(u":t%1"_qs.arg(i));
    p.insert(u"t%1"_qs.arg(i), tables[i]);
  }
  const ResultTable fresh = db.select(
      u"select s.relname from pg_stat_user_tables s join pg_class c on c.oid=s.relid "
      "where s.schemaname=current_schema() and s.relname in (%1) "
      "and coalesce(s.last_analyze,s.last_autoanalyze) is not null "
      "and s.n_mod_since_analyze <= 50 + 0.1*greatest(c.reltuples,0)"_qs.arg(names.join(u',')),
      p);
  QStringList stale = tables;
  for (const QVariantList& row : fresh.rows) stale.removeAll(row.value(0).toString());
  return stale;
}

}  // namespace

void analyseTables(Database& db, const QStringList& tables) {
  if (db.dialect().isPostgres() && !tables.isEmpty()) db.exec(u"analyze "_qs + tables.join(u", "_qs));
}

void refreshStatistics(Database& db, const QStringList& tables, const QStringList& movedColumns) {
  try {
    if (!db.dialect().isPostgres()) {
      db.exec(u"PRAGMA optimize"_qs);
      return;
    }
    QStringList stale = tables;
    try {
      if (!tables.isEmpty()) stale = staleTables(db, tables);
    } catch (const DbError&) {
      // A server without the counts to ask (older than 15): every table.
    }
    // A table analysed in full needs its columns no more.
    for (const QString& columns : movedColumns)
      if (!stale.contains(columns.section(u' ', 0, 0))) stale.append(columns);
    analyseTables(db, stale);
  } catch (const DbError&) {
    // Another program holds the file or the tables: the next bulk work or
    // closing connection does it.
  }
}

}  // namespace hc
