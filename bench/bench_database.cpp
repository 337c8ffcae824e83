/*
 * For SQLite the settings name a file gn.db inside this object's own temporary folder. Otherwise a
 * uniquely named catalogue is created on a private server, and it is marked for dropping only
 * after creation succeeds, so a failed constructor leaves nothing for the destructor.
 */
#include "bench_database.h"

#include <QDir>

#include "platform/db/db_error.h"
#include "support/scratch_catalogue.h"

namespace hc::bench {

BenchDatabase::BenchDatabase(DbEngine engine) {
  if (engine == DbEngine::SQLite) {
    if (!dir_.isValid()) throw DbError(QStringLiteral("no temporary folder for the SQLite file"));
    settings_.engine = DbEngine::SQLite;
    settings_.file = QDir(dir_.path()).filePath(QStringLiteral("gn.db"));
    return;
  }
  settings_ = privateServer(uniqueCatalogueName(QStringLiteral("hc_bench")));
  createCatalogue(settings_.database);
  createdCatalogue_ = true;
}

BenchDatabase::~BenchDatabase() {
  if (createdCatalogue_) dropCatalogue(settings_.database);
}

}  // namespace hc::bench
