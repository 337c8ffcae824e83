#pragma once

#include <QString>

namespace hc {

class Database;

// Whether the operator `operatorName` holds the function at `position` of
// right column `column` as 登陆 says now, by the rule of hasRight. The rights
// a session read at log-in may have been taken away since: a write guarded by
// a right asks this inside its own transaction. An operator who no longer
// exists holds nothing.
bool storedRightGranted(Database& db, const QString& operatorName, int column, int position);

}  // namespace hc
