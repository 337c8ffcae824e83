#include "engine/masterdata/area_renames.h"

#include "engine/core/session.h"
#include "engine/masterdata/area_levels.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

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

// Before a hierarchy table is moved onto an existing district, drops the moved
// rows whose twin is there already, so that each place stays one row.
void dropMergedTwins(Database& db, AreaLevel level, const QStringList& from, const QStringList& to) {
  const AreaLevelInfo& info = areaLevelInfo(level);
  QVariantMap params;
  QStringList same{matchNames(info.columns, to, params, u"to"_qs, u"t."_qs)};
  for (const QString& column : info.columns.mid(2)) same.append(u"t.%1=%2.%1"_qs.arg(column, info.table));
  const QString where = matchNames(info.columns, from, params, u"from"_qs);
  db.exec(u"delete from %1 where %2 and exists (select 1 from %1 t where %3)"_qs.arg(info.table, where,
                                                                                      same.join(u" and "_qs)),
          params);
}

}  // namespace

QString renameStation(Database& db, const QString& oldName, const QString& newName, Session& session) {
  if (isBlank(newName)) return areaLevelInfo(AreaLevel::Station).blankName;
  Transaction transaction(db);
  const QString count = u"select count(*) from 区域 where 区域=:区域"_qs;
  if (hasRows(db, count, {{u"区域"_qs, newName}})) return areaLevelInfo(AreaLevel::Station).duplicate;
  if (!hasRows(db, count, {{u"区域"_qs, oldName}})) return u"原供热站已不存在！！"_qs;
  const QVariantMap names{{u"新"_qs, newName}, {u"旧"_qs, oldName}};
  db.exec(u"update 区域 set 区域=:新 where 区域=:旧"_qs, names);
  for (const NameCopy& c : nameCopies())
    db.exec(u"update %1 set %2=:新 where %2=:旧"_qs.arg(c.table, c.station), names);
  // An operator limited to the station keeps it under its new name.
  db.exec(u"update 登陆 set 权限=:新 where 权限=:旧"_qs, names);
  transaction.commit();
  if (session.quanxian == oldName) session.quanxian = newName;
  return {};
}

QString changeDistrict(Database& db, const QString& oldStation, const QString& oldDistrict,
                       const QString& newStation, const QString& newDistrict) {
  if (isBlank(newStation)) return areaLevelInfo(AreaLevel::Station).blankChoice;
  if (isBlank(newDistrict)) return areaLevelInfo(AreaLevel::District).blankName;
  const QStringList from{oldStation, oldDistrict};
  const QStringList to{newStation, newDistrict};
  Transaction transaction(db);
  QVariantMap params;
  const QString where = matchNames(areaLevelInfo(AreaLevel::District).columns, from, params, u"from"_qs);
  if (!hasRows(db, u"select count(*) from 小区信息 where "_qs + where, params)) return u"原小区已不存在！！"_qs;
  if (from == to) return {};
  for (AreaLevel level : {AreaLevel::District, AreaLevel::Building, AreaLevel::Unit})
    dropMergedTwins(db, level, from, to);
  const QVariantMap names{{u"新站"_qs, newStation}, {u"新区"_qs, newDistrict},
                          {u"旧站"_qs, oldStation}, {u"旧区"_qs, oldDistrict}};
  for (const NameCopy& c : nameCopies())
    db.exec(u"update %1 set %2=:新站,%3=:新区 where %2=:旧站 and %3=:旧区"_qs.arg(c.table, c.station, c.district),
            names);
  transaction.commit();
  return {};
}

}  // namespace hc
