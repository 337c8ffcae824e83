#pragma once

#include <QString>

namespace hc {

class Database;

// 老数据升级: marks 是否欠费='是' on every customer that has fee items of its
// year, the current register for `currentYear` and the archive for every other
// year listed in 收费年度. Only ever sets the flag, never clears it. One
// transaction; throws DbError and changes nothing on failure.
void remarkOwingCustomers(Database& db, const QString& currentYear);

}  // namespace hc
