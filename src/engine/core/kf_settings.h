#pragma once

#include <QString>
#include <optional>

#include "platform/db/database.h"

namespace hc {

// The database settings of kf.ini: each a section of its own with the key 值.
struct KfSettings {
  QString runMode = u"单机版"_qs;  // "网络版" selects the server; anything else standalone
  QString server;                  // host, host:port or socket folder
  QString user;
  QString password;                // clear text, decoded; never logged
  QString database;

  bool isNetwork() const { return runMode == u"网络版"_qs; }
};

struct KfReadResult {
  KfSettings settings;
  QString error;  // a Chinese message when the file cannot be used
  bool ok() const { return error.isEmpty(); }
};

// Reads kf.ini (a missing file means standalone mode). The password is stored
// scrambled and decoded here.
KfReadResult readKfIni(const QString& path);

// Writes kf.ini as the setup tool does, the password scrambled.
bool writeKfIni(const QString& path, const KfSettings& settings, QString* error);

// The main connection for these settings; standalone mode opens `mainDatabaseFile`.
ConnectionSettings mainConnection(const KfSettings& settings, const QString& mainDatabaseFile);

}  // namespace hc
