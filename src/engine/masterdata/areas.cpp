/*
 * Reads and writes the four-level area hierarchy. Each level's table repeats the names of the
 * levels above it, and areaLevelInfo supplies the table, name columns and refusal texts for each
 * level. Reads turn a path's names into a where clause with matchNames and return the rows or
 * their first column. Writes open a Transaction, ask areaRightRefusal inside it, change one
 * level's table and commit only when nothing refused, so an early return leaves the transaction
 * uncommitted.
 */
#include "engine/masterdata/areas.h"

#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/masterdata/area_levels.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

// Position i of a path's name list belongs to kLevels[i]. The order follows the enum values, which
// lets blankRefusal compare i with int(level).
const AreaLevel kLevels[] = {AreaLevel::Station, AreaLevel::District, AreaLevel::Building, AreaLevel::Unit};

// For stations this keeps 区域 and drops the sort number column, in areaRows' order.
QStringList firstColumn(const ResultTable& t) {
  QStringList out;
  for (const QVariantList& r : t.rows) out.append(r.value(0).toString());
  return out;
}

// The distinct names of `level` below the given parent names.
QStringList namesBelow(Database& db, AreaLevel level, const QStringList& parents) {
  const AreaLevelInfo& info = areaLevelInfo(level);
  // The level's own name is its last column; the parent names match the leading columns.
  const QString name = info.columns.last();
  QVariantMap params;
  QString where = matchNames(info.columns, parents, params);
  // The where keyword is added only when matchNames yields a condition; an empty condition selects
  // from the whole table.
  if (!where.isEmpty()) where.prepend(u" where "_qs);
  return firstColumn(db.select(u"select distinct %1 from %2%3 order by %1"_qs.arg(name, info.table, where), params));
}

bool exists(Database& db, AreaLevel level, const QStringList& names) {
  const AreaLevelInfo& info = areaLevelInfo(level);
  QVariantMap params;
  const QString where = matchNames(info.columns, names, params);
  // A path exists when at least one row matches every one of its names.
  return db.scalar(u"select count(*) from %1 where %2"_qs.arg(info.table, where), params).toLongLong() > 0;
}

// The first blank name of the path, as its refusal.
QString blankRefusal(AreaLevel level, const QStringList& names) {
  // Adding a building with names {"A", "", "B"}: i = 1 is blank and 1 ≠ 2, so District's
  // blankChoice is returned because the parent was not chosen. A blank building name at i = 2
  // equals the level and returns blankName.
  for (int i = 0; i < names.size(); ++i) {
    if (!isBlank(names[i])) continue;
    const AreaLevelInfo& info = areaLevelInfo(kLevels[i]);
    return i == int(level) ? info.blankName : info.blankChoice;
  }
  return {};
}

}  // namespace

ResultTable areaRows(Database& db, AreaLevel level) {
  // The case expression sorts stations without a sort number after the numbered ones, whatever the
  // database's own null ordering.
  if (level == AreaLevel::Station)
    return db.select(u"select 区域, 排序编号 from 区域 "
                     "order by case when 排序编号 is null then 1 else 0 end, 排序编号, 区域"_qs);
  const AreaLevelInfo& info = areaLevelInfo(level);
  const QString columns = info.columns.join(u',');
  // The name columns serve both as the selected columns and as the sort keys, top level first.
  return db.select(u"select %1 from %2 order by %1"_qs.arg(columns, info.table));
}

// Goes through areaRows, so the pick list follows the sort numbers rather than the alphabet.
QStringList stationNames(Database& db) { return firstColumn(areaRows(db, AreaLevel::Station)); }

QStringList districtNames(Database& db, const QString& station) {
  return namesBelow(db, AreaLevel::District, {station});
}

QStringList buildingNames(Database& db, const QString& station, const QString& district) {
  return namesBelow(db, AreaLevel::Building, {station, district});
}

QString areaRightRefusal(Database& db, const Session& session) {
  // An empty optional from storedRightRefusal means granted, and becomes empty text.
  return storedRightRefusal(db, session.yonghuming, kAreaSettingsColumn, kAreaSettingsPosition).value_or(QString());
}

QString addArea(Database& db, AreaLevel level, const AreaPath& path, const Session& session) {
  QStringList names = areaNames(path, level);
  // Trimming before the blank check, the duplicate check and the insert makes " A" and "A" the
  // same place.
  for (QString& name : names) name = name.trimmed();
  if (QString refusal = blankRefusal(level, names); !refusal.isEmpty()) return refusal;
  const AreaLevelInfo& info = areaLevelInfo(level);
  // Opened before the right check, so the right is read as 登陆 holds it inside this write.
  Transaction transaction(db);
  if (const QString refusal = areaRightRefusal(db, session); !refusal.isEmpty()) return refusal;
  if (exists(db, level, names)) return info.duplicate;
  QVariantMap params;
  QStringList values;
  // Builds one placeholder per name in column order; a building path gives :n0,:n1,:n2.
  for (int i = 0; i < names.size(); ++i) {
    values.append(u":n%1"_qs.arg(i));
    params.insert(u"n%1"_qs.arg(i), names[i]);
  }
  // The check above reads committed rows only; the unique index settles a
  // workstation adding the same place at the same moment.
  const QString taken = refuseTakenKey(info.duplicate, [&] {
    db.exec(u"insert into %1 (%2) values (%3)"_qs.arg(info.table, info.columns.join(u','), values.join(u',')),
            params);
  });
  // Returning here skips commit, so the refused insert is not kept.
  if (!taken.isEmpty()) return taken;
  transaction.commit();
  return {};
}

QString deleteArea(Database& db, AreaLevel level, const AreaPath& path, const Session& session) {
  const AreaLevelInfo& info = areaLevelInfo(level);
  Transaction transaction(db);
  if (const QString refusal = areaRightRefusal(db, session); !refusal.isEmpty()) return refusal;
  QVariantMap params;
  // The place's names are used as given, without trimming. No row matching still counts as
  // success.
  db.exec(u"delete from %1 where %2"_qs.arg(info.table, matchNames(info.columns, areaNames(path, level), params)),
          params);
  transaction.commit();
  return {};
}

QString setStationSortNumber(Database& db, const QString& station, std::optional<qint64> number,
                             const Session& session) {
  Transaction transaction(db);
  if (const QString refusal = areaRightRefusal(db, session); !refusal.isEmpty()) return refusal;
  // With no number, a null LongLong is bound, which puts the station last in areaRows; an unknown
  // station updates no row and still returns empty.
  db.exec(u"update 区域 set 排序编号=:排序编号 where 区域=:区域"_qs,
          {{u"排序编号"_qs, number ? QVariant(*number) : QVariant(QMetaType(QMetaType::LongLong))},
           {u"区域"_qs, station}});
  transaction.commit();
  return {};
}

}  // namespace hc
