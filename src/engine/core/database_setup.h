#pragma once

#include <QString>

#include "engine/core/data_folder.h"
#include "engine/core/kf_settings.h"

namespace hc {

// What the database-setup tool does: proves a connection, writes kf.ini (the
// password scrambled) and creates the schema in an empty database.

// Opens and closes a connection with these settings; throws DbError.
void testConnection(const KfSettings& settings, const DataFolder& folder);

struct SetupOutcome {
  bool createdSchema = false;
  QString database;  // the file or catalogue that was set up
};

// Tests the connection, then writes kf.ini and brings the database up (schema of
// an empty database, upgrade). kf.ini is written only when the connection works.
// Throws DbError or StartupError with a Chinese message.
SetupOutcome applySetup(const KfSettings& settings, const DataFolder& folder, const QString& resources);

}  // namespace hc
