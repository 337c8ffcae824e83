#pragma once

#include <QString>

namespace hc {

class Database;

// The password that opens data verification and data initialisation, one value
// for every workstation, kept in 系统设置 as an argon2id hash. Until it is set,
// the program's default "450618" holds; the first check stores that default hashed.

// True when `typed` is the maintenance password. Throws DbError.
bool verifyMaintenancePassword(Database& db, const QString& typed);

// Replaces the maintenance password; returns the refusal (empty when stored).
// Throws DbError.
QString setMaintenancePassword(Database& db, const QString& password);

}  // namespace hc
