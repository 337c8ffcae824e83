#pragma once

#include <QtGlobal>

namespace hc {
class Database;
}

namespace hc::bench {

// Rows of a given width that a scenario wrote, to set beside the engine's floor.
struct Floor {
  qint64 rows = 0;
  int columns = 0;
};

// The engine's own limit for writing those rows: seconds taken by one bare
// INSERT ... SELECT from a number sequence into a scratch table without indexes,
// in one transaction. Columns alternate whole numbers and short texts.
double measureInsertFloor(Database& db, const Floor& floor);

}  // namespace hc::bench
