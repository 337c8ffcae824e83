#pragma once

#include <QStringList>

namespace hc {

class Database;

// The planner's statistics are kept by the program itself: a firm never
// analyses its database by hand, so nothing else would.

// PostgreSQL: analyses `tables` now (a table name, or a name with a column
// list), so the statements after it in the same work are planned from what
// the work wrote so far; ANALYZE is allowed in a transaction and counts the
// transaction's own rows. PostgreSQL takes a table it has no statistics for as
// nearly empty, and autovacuum comes too late and never visits temporary
// tables. SQLite: nothing; its statements are shaped to plan well without.
void analyseTables(Database& db, const QStringList& tables);

// After bulk work has committed: PostgreSQL analyses the tables the work
// changed; SQLite runs PRAGMA optimize, which analyses the tables that changed
// much and whose plans needed it. A failure is ignored: statistics only help.
void refreshStatistics(Database& db, const QStringList& tables);

}  // namespace hc
