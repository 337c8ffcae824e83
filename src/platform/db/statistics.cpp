#include "platform/db/statistics.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

void analyseTables(Database& db, const QStringList& tables) {
  if (db.dialect().isPostgres() && !tables.isEmpty()) db.exec(u"analyze "_qs + tables.join(u", "_qs));
}

void refreshStatistics(Database& db, const QStringList& tables) {
  try {
    if (db.dialect().isPostgres())
      analyseTables(db, tables);
    else
      db.exec(u"PRAGMA optimize"_qs);
  } catch (const DbError&) {
    // Another program holds the file or the tables: the next bulk work or
    // closing connection does it.
  }
}

}  // namespace hc
