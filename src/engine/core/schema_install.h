#pragma once

#include <QString>
#include <stdexcept>

namespace hc {

class Database;

// The database holds tables but not this system's version table 版本号: it
// belongs to something else and is never filled with the schema.
class ForeignDatabase : public std::runtime_error {
 public:
  ForeignDatabase() : std::runtime_error("database holds other tables and no 版本号") {}
};

// Creates, in one transaction, the whole main schema, the version row, the one-row
// settings tables and the administrator account "admin" with `adminPassword`
// (stored hashed). A database that already has the schema is left untouched;
// one that holds only other tables throws ForeignDatabase. Two programs may
// call it at once: one installs, the other finds the schema.
// Returns true when it created the schema.
bool installMainSchema(Database& db, const QString& version, const QString& adminPassword);

// The same for the workstation's scratch database.
bool installScratchSchema(Database& scratch, const QString& version);

// Twenty "1" characters: the right string of a new operator.
QString fullRights();

}  // namespace hc
