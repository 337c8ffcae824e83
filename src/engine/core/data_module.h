#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "engine/core/data_folder.h"
#include "engine/core/kf_settings.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

// Why the program cannot start, with a Chinese message that says what to do.
class StartupError : public std::runtime_error {
 public:
  enum class Kind {
    Configuration,     // kf.ini unreadable, password undecodable, data folder unusable
    ServerUnreachable, // network mode: the server cannot be reached
    Database,          // the database file or catalogue cannot be used
  };
  StartupError(Kind kind, const QString& message)
      : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}
  Kind kind() const { return kind_; }
  // Only an unreachable server is mended by the database-setup tool; a damaged
  // file or a folder without rights would fail there the same way.
  bool opensSetupTool() const { return kind_ == Kind::ServerUnreachable; }
  QString message() const { return message_; }

 private:
  Kind kind_;
  QString message_;
};

// The data module: reads kf.ini, owns the main connection, the workstation's
// scratch database and the command database, creates the schema of a new
// database and runs the schema upgrade.
class DataModule {
 public:
  DataModule(DataFolder folder, QString resources);
  ~DataModule();

  // Opens everything and upgrades; throws StartupError. Sets yunxing_moshi and
  // shujvku_ming in the session.
  void start();

  Database& main() { return *main_; }
  Database& scratch() { return *scratch_; }
  const DataFolder& folder() const { return folder_; }
  const KfSettings& kf() const { return kf_; }
  // True when start() created the main schema in an empty database.
  bool createdMainSchema() const { return createdMain_; }

  // Called when another program is creating or upgrading the database, before
  // start() waits for it (the welcome window says so).
  void setUpgradeWaitNotice(std::function<void()> notice) { onUpgradeWait_ = std::move(notice); }

  // Closes and opens the main connection again; throws DbError with a Chinese
  // sentence before the engine's text.
  void reconnect();

  // The command database buding.db, read only (the upgrade statements); throws
  // StartupError when it is missing or cannot be opened.
  std::unique_ptr<Database> openCommandDatabase();

 private:
  void openMain(Database& commands);
  void openServer(Database& commands);
  void openScratch(Database& commands);

  DataFolder folder_;
  QString resources_;
  KfSettings kf_;
  std::unique_ptr<Database> main_;
  std::unique_ptr<Database> scratch_;
  bool createdMain_ = false;
  std::function<void()> onUpgradeWait_;
};

// Creates the schema of an empty main database and runs the upgrade, under the
// upgrade lock so that two workstations starting at once install and upgrade
// once. `onWait` is called first when another program holds the lock. Returns
// true when it created the schema; throws DbError or ForeignDatabase.
bool prepareMainDatabase(Database& main, Database& commands, const QString& adminPassword,
                         const std::function<void()>& onWait = {});
// The same for the workstation's scratch database.
void prepareScratchDatabase(Database& scratch, Database& commands, Database& main,
                            const std::function<void()>& onWait = {});

// The clerk's message for a SQLite file that cannot be used: busy with another
// program, not a database, without rights, or otherwise; it names the file and
// ends with the engine's text.
QString sqliteFileProblem(const QString& file, const DbError& e);
// The message for a database that holds other tables but none of this system's.
QString foreignDatabaseMessage(const QString& where, bool network);

}  // namespace hc
