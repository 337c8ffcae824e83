#include "engine/masterdata/area_renames.h"

#include "engine/core/session.h"
#include "engine/masterdata/area_levels.h"
#include "engine/masterdata/areas.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

struct NameCopy {
  QString table;
  QString station;   // the column holding the station name
  QString district;  // the column holding the district name, empty when none
};

// Every table that keeps area names as text, hierarchy first.
const QList<NameCopy>& nameCopies() {
  static const QList<NameCopy> copies{
      {u"小区信息"_qs, u"供热站"_qs, u"小区名称"_qs},       {u"大楼信息"_qs, u"供热站"_qs, u"小区名称"_qs},
      {u"单元信息"_qs, u"供热站"_qs, u"小区名称"_qs},       {u"客户资料"_qs, u"客户地区"_qs, u"小区名称"_qs},
      {u"历史客户资料"_qs, u"客户地区"_qs, u"小区名称"_qs}, {u"交费明细表"_qs, u"客户地区"_qs, u"小区名称"_qs},
      {u"欠费明细表"_qs, u"客户地区"_qs, u"小区名称"_qs},   {u"预收剩余表"_qs, u"换热站"_qs, u"小区名称"_qs},
  };
  return copies;
}

bool hasRows(Database& db, const QString& sql, const QVariantMap& params) {
  return db.scalar(sql, params).toLongLong() > 0;
}

// Before the rows of a hierarchy table below `from` are moved below `to`, drops
// those whose twin is there already (a place merged into an existing one, or
// left behind by a deleted station), so that each place stays one row.
// Returns the number of rows dropped.
int dropMergedTwins(Database& db, AreaLevel level, const QStringList& from, const QStringList& to) {
  const AreaLevelInfo& info = areaLevelInfo(level);
  QVariantMap params;
  QStringList same{matchNames(info.columns, to, params, u"to"_qs, u"t."_qs)};
  for (const QString& column : info.columns.mid(from.size()))
    same.append(u"t.%1=%2.%1"_qs.arg(column, info.table));
  const QString where = matchNames(info.columns, from, params, u"from"_qs);
  return db.exec(u"delete from %1 where %2 and exists (select 1 from %1 t where %3)"_qs.arg(
                     info.table, where, same.join(u" and "_qs)),
                 params);
}

// Runs one rename as a writer of many customer rows. A unique index refusing
// a row (a place added by another workstation meanwhile) is the level's
// duplicate refusal.
template <class Work>
QString renameUnderLock(Database& db, AreaLevel level, Work&& work) {
  return writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    QString refusal;
    const QString taken = refuseTakenKey(areaLevelInfo(level).duplicate, [&] { refusal = work(); });
    return taken.isEmpty() ? refusal : taken;
  });
}

// The station rename, with or without asking 登陆 for 区域设置.
QString renameStationAsAsked(Database& db, const QString& oldName, const QString& typedName, Session& session,
                             bool needsAreaRight) {
  const QString newName = typedName.trimmed();
  if (newName.isEmpty()) return areaLevelInfo(AreaLevel::Station).blankName;
  const QString refusal = renameUnderLock(db, AreaLevel::Station, [&]() -> QString {
    if (needsAreaRight)
      if (QString noRight = areaRightRefusal(db, session); !noRight.isEmpty()) return noRight;
    if (hasRows(db, u"select count(*) from 区域 where 区域=:区域"_qs, {{u"区域"_qs, newName}}))
      return areaLevelInfo(AreaLevel::Station).duplicate;
    const QVariantMap names{{u"新"_qs, newName}, {u"旧"_qs, oldName}};
    // Exactly the row shown: none when another workstation renamed or deleted it meanwhile.
    if (db.exec(u"update 区域 set 区域=:新 where 区域=:旧"_qs, names) != 1) return u"原供热站已不存在！！"_qs;
    for (AreaLevel level : {AreaLevel::District, AreaLevel::Building, AreaLevel::Unit})
      dropMergedTwins(db, level, {oldName}, {newName});
    for (const NameCopy& c : nameCopies())
      db.exec(u"update %1 set %2=:新 where %2=:旧"_qs.arg(c.table, c.station), names);
    // An operator limited to the station keeps it under its new name.
    db.exec(u"update 登陆 set 权限=:新 where 权限=:旧"_qs, names);
    return {};
  });
  if (refusal.isEmpty() && session.quanxian == oldName) session.quanxian = newName;
  return refusal;
}

}  // namespace

QString renameStation(Database& db, const QString& oldName, const QString& newName, Session& session) {
  return renameStationAsAsked(db, oldName, newName, session, true);
}

QString renameStationEverywhere(Database& db, const QString& oldName, const QString& newName, Session& session) {
  return renameStationAsAsked(db, oldName, newName, session, false);
}

QString changeDistrict(Database& db, const QString& oldStation, const QString& oldDistrict,
                       const QString& typedStation, const QString& typedDistrict, const Session& session) {
  const QString newStation = typedStation.trimmed();
  const QString newDistrict = typedDistrict.trimmed();
  if (newStation.isEmpty()) return areaLevelInfo(AreaLevel::Station).blankChoice;
  if (newDistrict.isEmpty()) return areaLevelInfo(AreaLevel::District).blankName;
  const QStringList from{oldStation, oldDistrict};
  const QStringList to{newStation, newDistrict};
  const QString gone = u"原小区已不存在！！"_qs;
  return renameUnderLock(db, AreaLevel::District, [&]() -> QString {
    if (QString noRight = areaRightRefusal(db, session); !noRight.isEmpty()) return noRight;
    const AreaLevelInfo& district = areaLevelInfo(AreaLevel::District);
    QVariantMap params;
    const QString where = matchNames(district.columns, from, params, u"from"_qs);
    if (from == to)
      return hasRows(db, u"select count(*) from 小区信息 where "_qs + where, params) ? QString() : gone;
    const QVariantMap names{{u"新站"_qs, newStation}, {u"新区"_qs, newDistrict},
                            {u"旧站"_qs, oldStation}, {u"旧区"_qs, oldDistrict}};
    const auto move = [&](const QString& table, const QString& station, const QString& name) {
      return db.exec(u"update %1 set %2=:新站,%3=:新区 where %2=:旧站 and %3=:旧区"_qs.arg(table, station, name),
                     names);
    };
    // Exactly the district shown goes, merged into the target or moved onto it:
    // none when another workstation changed or deleted it meanwhile.
    const int districtRows = dropMergedTwins(db, AreaLevel::District, from, to) +
                             move(district.table, district.columns[0], district.columns[1]);
    if (districtRows != 1) return gone;
    for (AreaLevel level : {AreaLevel::Building, AreaLevel::Unit}) dropMergedTwins(db, level, from, to);
    for (const NameCopy& c : nameCopies())
      if (c.table != district.table) move(c.table, c.station, c.district);
    return {};
  });
}

}  // namespace hc
