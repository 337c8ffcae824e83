#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// Renames a heating station (the new name trimmed) in one transaction, in its own table, in the
// districts, buildings and units below it, in the copies kept by current and
// archived customers, payments, fee items and prepaid balances, and in the
// area scope of the operators limited to it (the session's too). Contact
// addresses stay as they are.
// Districts, buildings and units left under the new name by a deleted station
// are merged with the moved ones.
// Both renames take the customer-rows lock first and are retried a few times
// when another workstation's lock made them fail.
// Refused without 区域设置 as 登陆 holds it.
// Returns the system's refusal and writes nothing ("已有重复的区域设置！！",
// also for its own name; "原供热站已不存在！！" when the station is gone, as
// when another workstation renamed or deleted it since it was shown), or an
// empty text once renamed. Throws DbError, after rolling back, when a
// statement fails.
QString renameStation(Database& db, const QString& oldName, const QString& newName, Session& session);
// The same rename without asking for 区域设置, for 属性变更, which has no right of its own.
QString renameStationEverywhere(Database& db, const QString& oldName, const QString& newName, Session& session);

// Gives a district a new name and/or station in one transaction: the district,
// its buildings and units, and the customers, payments, fee items and prepaid
// balances that name it. A target that exists already is merged into: its rows
// are kept once. Refuses with "原小区已不存在！！" when the district is gone.
// Same right, returns and throws as renameStation.
QString changeDistrict(Database& db, const QString& oldStation, const QString& oldDistrict,
                       const QString& newStation, const QString& newDistrict, const Session& session);

}  // namespace hc
