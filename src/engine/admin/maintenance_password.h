#pragma once

#include <QString>

namespace hc {

class Database;

// The password that opens data verification and data initialisation, one value
// for every workstation, kept in 系统设置 as an argon2id hash. Until an
// administrator changes it, the program's default "450618" holds; the first
// check stores that default hashed.

// True when `typed` is the maintenance password. Throws DbError.
bool verifyMaintenancePassword(Database& db, const QString& typed);

// True while the stored password is still the program's default, which anyone
// who read the manual knows. Throws DbError.
bool maintenancePasswordIsDefault(Database& db);

// An administrator's change: `operatorName` must hold 权限管理 as 登陆 says now,
// `oldPassword` must be the current password, `newPassword` typed twice alike,
// at least six characters and not the default. Returns the refusal (empty when
// stored, with a run-log row). A change another workstation made in between is
// refused rather than overwritten. Throws DbError.
QString changeMaintenancePassword(Database& db, const QString& operatorName, const QString& oldPassword,
                                  const QString& newPassword, const QString& confirmation);

}  // namespace hc
