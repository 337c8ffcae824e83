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

// After bulk work has committed. PostgreSQL analyses in full those of
// `tables` that were never analysed or changed much (autovacuum's rule: more
// rows changed than 50 and a tenth of the table), and always `movedColumns`
// (entries "table (column, ...)": values the work moved that the next plans
// filter on, such as a year written whole), which costs a fraction of a full
// analyse; autovacuum renews the rest in the background. SQLite runs PRAGMA
// optimize, which analyses the tables that changed much and whose plans
// needed it. Call it outside a transaction. A failure is ignored: statistics
// only help.
void refreshStatistics(Database& db, const QStringList& tables, const QStringList& movedColumns = {});

}  // namespace hc
