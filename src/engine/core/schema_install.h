#pragma once

#include <QString>

namespace hc {

class Database;

// Creates, in one transaction, the whole main schema, the version row, the one-row
// settings tables and the administrator account "admin" with `adminPassword`
// (stored hashed). A database that already has the schema is left untouched.
// Returns true when it created the schema.
bool installMainSchema(Database& db, const QString& version, const QString& adminPassword);

// The same for the workstation's scratch database.
bool installScratchSchema(Database& scratch, const QString& version);

// Twenty "1" characters: the right string of a new operator.
QString fullRights();

}  // namespace hc
