#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// 区域设置 (right1 position 1): every write of the area settings needs it, as
// 登陆 holds it when the write runs.
constexpr int kAreaSettingsColumn = 1;
constexpr int kAreaSettingsPosition = 1;
// The refusal ("操作员 … 没有“区域设置”的权限"), empty when granted; asked inside
// the write's transaction.
QString areaRightRefusal(Database& db, const Session& session);

// The four levels of the heating network, top down: station (区域, shown as
// "供热站"), district (小区), building (大楼, shown as "楼号") and unit (单元).
enum class AreaLevel { Station = 0, District = 1, Building = 2, Unit = 3 };

// One place of the hierarchy by its names; the names below its level are ignored.
// Every level repeats the names above it, there are no numeric keys.
struct AreaPath {
  QString station;
  QString district;
  QString building;
  QString unit;
};

// The names of `path` from the station down to `level`.
QStringList areaNames(const AreaPath& path, AreaLevel level);

// The rows of a level's own table for its grid: stations by sort number (those
// without one last) then name; the other levels by their names, top down.
ResultTable areaRows(Database& db, AreaLevel level);

// Pick lists, without repeats.
QStringList stationNames(Database& db);
QStringList districtNames(Database& db, const QString& station);
QStringList buildingNames(Database& db, const QString& station, const QString& district);

// Each returns the system's refusal and writes nothing, or an empty text once
// the change is written. Each refuses an operator whom 登陆 no longer grants
// 区域设置, whatever the session read at log-in.
//
// Adds one place, its names trimmed; refuses a blank name or parent and a
// duplicate ("已有重复的区域设置！！", "已有重复的小区设置！！", …), also when
// another workstation adds the same place at the same moment.
QString addArea(Database& db, AreaLevel level, const AreaPath& path, const Session& session);

// Deletes the one row of the place in its level's table. The levels below it and
// the customers naming it stay as they are (a station added again finds them).
QString deleteArea(Database& db, AreaLevel level, const AreaPath& path, const Session& session);

// The sort number (排序编号) that orders the stations in the area tree; none clears it.
QString setStationSortNumber(Database& db, const QString& station, std::optional<qint64> number,
                             const Session& session);

}  // namespace hc
