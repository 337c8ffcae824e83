#pragma once

#include <QString>
#include <optional>

namespace hc {

class Database;

// Whether the operator `operatorName` holds the function at `position` of
// right column `column` as 登陆 says now, by the rule of hasRight. The rights
// a session read at log-in may have been taken away since: a write guarded by
// a right asks this inside its own transaction. An operator who no longer
// exists holds nothing.
bool storedRightGranted(Database& db, const QString& operatorName, int column, int position);

// The refusal "操作员 张三 没有“收费”的权限" when 登陆 denies the right now;
// nothing when it grants it. Every engine entry point that a window guards
// with a right asks this inside its transaction, so neither the batch, another
// front end nor a window opened before the right was taken can pass it.
std::optional<QString> storedRightRefusal(Database& db, const QString& operatorName, int column, int position);

// The name of the function at `position` of right column `column` ("收费").
QString rightFunctionName(int column, int position);

}  // namespace hc
