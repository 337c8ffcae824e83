/*
 * Builds the region > district > building > unit tree the operator may see and reads two lists for
 * the search boxes. loadAreaTree reads each level with one select. attach then hangs every row
 * under its parent, found in a hash keyed by the parent's joined columns, and fills the next
 * level's hash with pointers to the new children. The rows of each level follow their select's
 * order, and rows whose parent is filtered out or missing are dropped.
 */
#include "engine/customers/area_tree.h"

#include <QHash>

#include "engine/access/station_scope.h"
#include "platform/db/database.h"

namespace hc {
namespace {

bool allAreas(const QString& scope) { return coversEveryStation(scope); }

// Joins the first `parts` columns with the 0x1F separator, so ("A","BC") and ("AB","C") give
// different keys. A child's key built in attach has the same form as key(row, parts+1) for the
// next level's rows.
QString key(const QVariantList& row, int parts) {
  QStringList p;
  for (int i = 0; i < parts; ++i) p.append(row.value(i).toString());
  return p.join(QChar(0x1F));
}

// Hangs the rows (parent keys, then the name) under the nodes indexed by their keys.
void attach(const ResultTable& rows, int parentParts, QHash<QString, AreaNode*>& parents,
            QHash<QString, AreaNode*>* children) {
  for (const QVariantList& row : rows.rows) {
    auto found = parents.find(key(row, parentParts));
    if (found == parents.end()) continue;  // a row whose parent is not shown
    (*found)->children.append({row.value(parentParts).toString(), {}});
  }
  // The last level filled passes no index, so no pointers into it are kept.
  if (!children) return;
  // Index only after all appends: QList may move its elements while growing.
  for (auto it = parents.begin(); it != parents.end(); ++it)
    for (AreaNode& child : (*it)->children) children->insert(it.key() + QChar(0x1F) + child.name, &child);
}

}  // namespace

QList<AreaNode> loadAreaTree(Database& db, const QString& scope, bool withUnits) {
  // One map serves every select. Each query binds the scope either as 区域 or as 供热站.
  QVariantMap p{{u"供热站"_qs, scope}};
  // The scope text is matched as a region name here and as a station name in the child tables, so
  // both must be spelled the same.
  const QString regionFilter = allAreas(scope) ? QString() : u" and 区域=:供热站"_qs;
  const QString childFilter = allAreas(scope) ? QString() : u" where 供热站=:供热站"_qs;

  QList<AreaNode> regions;
  // "where 1=1" lets the optional " and" filter be appended as is.
  for (const QVariantList& r :
       db.select(u"select 区域 from 区域 where 1=1"_qs + regionFilter + u" order by 排序编号, 区域"_qs, p).rows)
    regions.append({r.value(0).toString(), {}});

  QHash<QString, AreaNode*> regionIndex, districtIndex, buildingIndex;
  // The pointers are taken only once `regions` is complete and nothing is appended to it
  // afterwards, so they stay valid while the children are attached.
  for (AreaNode& r : regions) regionIndex.insert(r.name, &r);
  attach(db.select(u"select 供热站, 小区名称 from 小区信息"_qs + childFilter + u" order by 小区名称"_qs, p), 1,
         regionIndex, &districtIndex);
  attach(db.select(u"select 供热站, 小区名称, 大楼名称 from 大楼信息"_qs + childFilter +
                       u" order by 大楼名称"_qs, p),
         2, districtIndex, withUnits ? &buildingIndex : nullptr);
  if (withUnits)
    attach(db.select(u"select 供热站, 小区名称, 大楼名称, 单元名称 from 单元信息"_qs + childFilter +
                         u" order by 单元名称"_qs, p),
           3, buildingIndex, nullptr);
  return regions;
}

QStringList chargeYears(Database& db) {
  QStringList years;
  // Years come in text order of 收费年度.
  for (const QVariantList& r : db.select(u"select 收费年度 from 收费年度 order by 收费年度"_qs).rows)
    years.append(r.value(0).toString());
  return years;
}

QStringList districtChoices(Database& db, const QString& scope) {
  // The empty name is bound as a parameter and excluded. 供热站 is bound even when the filter is not
  // appended.
  QString sql = u"select distinct 小区名称 from 小区信息 where 小区名称<>:小区名称"_qs;
  if (!allAreas(scope)) sql += u" and 供热站=:供热站"_qs;
  sql += u" order by 小区名称"_qs;
  QStringList out;
  for (const QVariantList& r : db.select(sql, {{u"小区名称"_qs, QString()}, {u"供热站"_qs, scope}}).rows)
    out.append(r.value(0).toString());
  return out;
}

}  // namespace hc
