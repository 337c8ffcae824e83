#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "engine/core/data_folder.h"
#include "engine/core/kf_settings.h"
#include "platform/db/database.h"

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

  // Closes and opens the main connection again.
  void reconnect();

 private:
  void openMain(Database& commands);
  void openScratch(Database& commands);
  std::unique_ptr<Database> openCommands();

  DataFolder folder_;
  QString resources_;
  KfSettings kf_;
  std::unique_ptr<Database> main_;
  std::unique_ptr<Database> scratch_;
  bool createdMain_ = false;
};

}  // namespace hc
