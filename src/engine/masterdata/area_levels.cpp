/*
 * Describes the four levels of the area hierarchy and builds conditions that select a place by its
 * names. Each level's entry gives its table, its name columns from the station down to itself, and
 * the clerk's messages; matchNames turns such columns and a path's names into bound equality
 * terms.
 */
#include "engine/masterdata/area_levels.h"

namespace hc {

const AreaLevelInfo& areaLevelInfo(AreaLevel level) {
  static const QStringList names{u"供热站"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元名称"_qs};
  static const AreaLevelInfo levels[] = {
      {u"区域"_qs, {u"区域"_qs}, u"已有重复的区域设置！！"_qs, u"请输入供热站名称！！"_qs,
       u"请选择供热站！！"_qs},
      {u"小区信息"_qs, names.mid(0, 2), u"已有重复的小区设置！！"_qs, u"请输入小区名称！！"_qs,
       u"请选择小区！！"_qs},
      {u"大楼信息"_qs, names.mid(0, 3), u"已有重复的大楼设置！！"_qs, u"请输入楼号！！"_qs,
       u"请选择楼号！！"_qs},
      {u"单元信息"_qs, names, u"已有重复的单元设置！！"_qs, u"请输入单元名称！！"_qs, u"请选择单元！！"_qs},
  };
  // Indexed by the enum's value, so AreaLevel's order must match this array.
  return levels[int(level)];
}

QStringList areaNames(const AreaPath& path, AreaLevel level) {
  // Keeps the names down to `level`: the building level (2) gives station, district and building.
  return QStringList{path.station, path.district, path.building, path.unit}.mid(0, int(level) + 1);
}

QString matchNames(const QStringList& columns, const QStringList& names, QVariantMap& params, const QString& stem,
                   const QString& alias) {
  QStringList terms;
  for (int i = 0; i < names.size(); ++i) {
    const QString param = stem + QString::number(i);
    terms.append(u"%1%2=:%3"_qs.arg(alias, columns[i], param));
    params.insert(param, names[i]);
  }
  return terms.join(u" and "_qs);
}

bool isBlank(const QString& name) { return name.trimmed().isEmpty(); }

}  // namespace hc
