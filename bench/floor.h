#pragma once

#include <QtGlobal>
#include <functional>

namespace hc {
class Database;
}

namespace hc::bench {

// Rows of a given width that a scenario wrote, to set beside the engine's floor.
struct Floor {
  qint64 rows = 0;
  int columns = 0;
  // A read scenario brings its own floor (a bare scan of the same rows); when
  // set, it is measured instead of the insert floor.
  std::function<double(Database&)> measure;
};

// The engine's own limit for writing those rows: seconds taken by one bare
// INSERT ... SELECT from a number sequence into a scratch table without indexes,
// in one transaction. Columns alternate whole numbers and short texts.
double measureInsertFloor(Database& db, const Floor& floor);

}  // namespace hc::bench
