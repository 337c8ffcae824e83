#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// Renames a heating station in one transaction, in its own table, in the
// districts, buildings and units below it, in the copies kept by current and
// archived customers, payments, fee items and prepaid balances, and in the
// area scope of the operators limited to it (the session's too). Contact
// addresses stay as they are.
// Returns the system's refusal and writes nothing ("已有重复的区域设置！！",
// also for its own name), or an empty text once renamed. Throws DbError, after
// rolling back, when a statement fails.
QString renameStation(Database& db, const QString& oldName, const QString& newName, Session& session);

// Gives a district a new name and/or station in one transaction: the district,
// its buildings and units, and the customers, payments, fee items and prepaid
// balances that name it. A target that exists already is merged into: its rows
// are kept once. Same returns and throws as renameStation.
QString changeDistrict(Database& db, const QString& oldStation, const QString& oldDistrict,
                       const QString& newStation, const QString& newDistrict);

}  // namespace hc
