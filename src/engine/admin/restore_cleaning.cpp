#include "engine/admin/restore_cleaning.h"

#include <QSet>

#include "engine/access/rights.h"
#include "engine/core/schema.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

// Every table and index name the schema declares, in either location.
const QSet<QString>& declaredNames() {
  static const QSet<QString> names = [] {
    QSet<QString> out;
    for (const TableDef& t : schemaTables()) {
      out.insert(t.name.toLower());
      for (const IndexDef& i : t.indexes) out.insert(i.name.toLower());
    }
    return out;
  }();
  return names;
}

QString quotedName(const QString& name) { return u'"' + QString(name).replace(u'"', u"\"\""_qs) + u'"'; }

QString kindName(const QString& type) {
  if (type == u"trigger"_qs) return u"触发器"_qs;
  if (type == u"view"_qs) return u"视图"_qs;
  if (type == u"index"_qs) return u"索引"_qs;
  return u"数据表"_qs;
}

// SQLite's own bookkeeping, kept as it is; its statistics are not ours.
bool isInternal(const QString& name) {
  const QString n = name.toLower();
  return n.startsWith(u"sqlite_"_qs) && !n.startsWith(u"sqlite_stat"_qs);
}

// An object the copy may keep: a declared table, a declared index, or an
// index SQLite made for a constraint (it has no SQL of its own).
bool isDeclared(const QString& type, const QString& name, const QVariant& sql) {
  if (type == u"table"_qs) return declaredNames().contains(name.toLower());
  if (type == u"index"_qs) return sql.isNull() || declaredNames().contains(name.toLower());
  return false;
}

QStringList dropUndeclared(Database& db) {
  // Triggers and views first: they may depend on the tables dropped after them.
  const ResultTable objects = db.select(
      u"select type, name, sql from sqlite_master order by case type when 'trigger' then 0 when 'view' then 1 "
      "when 'index' then 2 else 3 end, name"_qs);
  QStringList dropped;
  for (const QVariantList& row : objects.rows) {
    const QString type = row.value(0).toString();
    const QString name = row.value(1).toString();
    if (isInternal(name) || isDeclared(type, name, row.value(2))) continue;
    // An index of a table dropped before it went with the table.
    if (type == u"index"_qs && db.select(u"select 1 from sqlite_master where type='index' and name=:n"_qs,
                                         {{u"n"_qs, name}}).rows.isEmpty())
      continue;
    db.exec(u"drop %1 %2"_qs.arg(type, quotedName(name)));
    dropped.append(kindName(type) + u' ' + name);
  }
  return dropped;
}

bool someoneManagesRights(Database& db) {
  const ResultTable t = db.select(u"select right%1 from 登陆"_qs.arg(kRightsManagementColumn));
  for (const QVariantList& row : t.rows)
    if (grants(row.value(0).toString(), kRightsManagementPosition)) return true;
  return false;
}

}  // namespace

RestoreCleaning cleanRestoreCopy(const QString& file) {
  RestoreCleaning out;
  ConnectionSettings c;
  c.file = file;
  try {
    auto copy = Database::open(c);
    out.dropped = dropUndeclared(*copy);
    const QString integrity = copy->scalar(u"PRAGMA integrity_check"_qs).toString();
    if (integrity != u"ok"_qs) {
      out.refusal = u"备份文件已经损坏（%1）。"_qs.arg(integrity);
    } else if (copy->tableExists(u"登陆"_qs) && !someoneManagesRights(*copy)) {
      out.refusal = u"备份中没有拥有“权限管理”权限的操作员，恢复后将无人能够登录和管理，不能恢复。"_qs;
    }
  } catch (const DbError& e) {
    out.refusal = u"备份文件无法检查：%1"_qs.arg(e.message());
  }
  return out;
}

}  // namespace hc
