/*
 * Runs the setup tool's steps in order: prepare the data folder, prove a connection, write kf.ini,
 * then start a DataModule that brings the schema up; the result names the server catalogue or the
 * main database file.
 */
#include "engine/core/database_setup.h"

#include "engine/core/data_module.h"
#include "platform/db/database.h"

namespace hc {

void testConnection(const KfSettings& settings, const DataFolder& folder) {
  if (!settings.isNetwork()) createPrivateFile(folder.mainDatabase());
  Database::open(mainConnection(settings, folder.mainDatabase()));
}

SetupOutcome applySetup(const KfSettings& settings, const DataFolder& folder, const QString& resources) {
  QString error;
  if (!folder.prepare(&error)) throw StartupError(StartupError::Kind::Configuration, error);
  testConnection(settings, folder);
  // Reached only when testConnection did not throw, so a connection that fails leaves kf.ini
  // unwritten.
  if (!writeKfIni(folder.kfIni(), settings, &error)) throw StartupError(StartupError::Kind::Configuration, error);
  DataModule dm(folder, resources);
  dm.start();
  return {dm.createdMainSchema(), settings.isNetwork() ? settings.database : folder.mainDatabase()};
}

}  // namespace hc
