/*
 * Queries behind the customer-list windows: the archived years, new accounts and area changes.
 * Each filter that is set adds a condition and its bound value. The module also sums a money
 * column of the results and exports chosen columns to a workbook, taking the cell kind of each
 * column from the schema.
 */
#include "engine/customerlist/account_queries.h"

#include <QVariantMap>

#include "engine/core/schema.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/workbook/workbook_writer.h"

namespace hc {
namespace {

// " and column in the days": from the first day's start up to, not including,
// the day after the last, so a stored time of day on the last day still counts.
QString dayRangeCondition(const QString& column, const DayRange& range, QVariantMap* params) {
  params->insert(u"d1"_qs, isoDate(range.from));
  // A range from day 3 to day 5 binds d1 as day 3 and d2 as day 6, so anything stored on day 5 is
  // included.
  params->insert(u"d2"_qs, isoDate(range.to.addDays(1)));
  // The parameter names d1 and d2 are fixed, so one query can use only one day range.
  return u" and "_qs + column + u">=:d1 and "_qs + column + u"<:d2"_qs;
}

WorkbookCellKind cellKind(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Money: return WorkbookCellKind::Money;
    case ColumnKind::Key:
    case ColumnKind::Integer:
    case ColumnKind::Flag: return WorkbookCellKind::Number;
    default: return WorkbookCellKind::Text;
  }
}

}  // namespace

QStringList archivedYears(Database& db, const QString& currentYear) {
  const ResultTable t = db.select(u"select 收费年度 from 收费年度 where 收费年度<>:收费年度 order by 收费年度 desc"_qs,
                                  {{u"收费年度"_qs, currentYear}});
  QStringList years;
  for (const QVariantList& row : t.rows) years.append(row.at(0).toString());
  return years;
}

ResultTable newAccounts(Database& db, const NewAccountFilter& filter) {
  QVariantMap params{{u"新开户"_qs, u"是"_qs}};
  QString sql;
  // An archived year switches the query to 历史客户资料 and adds 年度, because that table holds every
  // archived year together.
  if (filter.archivedYear) {
    sql = u"select * from 历史客户资料 where 新开户=:新开户 and 年度=:年度"_qs;
    params.insert(u"年度"_qs, *filter.archivedYear);
  } else {
    sql = u"select * from 客户资料 where 新开户=:新开户"_qs;
  }
  if (filter.opened) sql += dayRangeCondition(u"开户日期"_qs, *filter.opened, &params);
  sql += u" order by 客户地区,小区名称,大楼名称,单元,楼层,房间号,联系地址"_qs;
  return db.select(sql, params);
}

ResultTable areaChanges(Database& db, const AreaChangeFilter& filter) {
  QVariantMap params;
  // "1=1" lets every filter that is set append its condition with " and", whatever filters are
  // present.
  QString sql = u"select * from 面积变更记录 where 1=1"_qs;
  if (filter.year) {
    sql += u" and 变更年度=:变更年度"_qs;
    params.insert(u"变更年度"_qs, *filter.year);
  }
  if (filter.changed) sql += dayRangeCondition(u"变更日期"_qs, *filter.changed, &params);
  if (filter.name) {
    sql += u" and 姓名=:姓名"_qs;
    params.insert(u"姓名"_qs, *filter.name);
  }
  sql += u" order by 变更日期,联系地址"_qs;
  return db.select(sql, params);
}

Money columnTotal(const ResultTable& rows, const QString& column) {
  const int at = rows.columnIndex(column);
  Money sum;
  // A column that is not in the result gives a zero total instead of an error.
  if (at < 0) return sum;
  for (const QVariantList& row : rows.rows)
    if (!row.at(at).isNull()) sum += Money::fromRaw(row.at(at).toLongLong());
  return sum;
}

void writeQueryWorkbook(const QString& path, const ResultTable& rows, const QStringList& columns,
                        const QString& table) {
  QList<WorkbookColumn> headings;
  QList<int> at;
  for (const QString& c : columns) {
    const int i = rows.columnIndex(c);
    // Columns the result lacks are skipped for both headings and at, so the two lists stay
    // parallel.
    if (i < 0) continue;
    headings.append({c, cellKind(columnKind(table, c)), 0});
    at.append(i);
  }
  WorkbookWriter writer(path, headings, u"客户资料"_qs);
  for (const QVariantList& row : rows.rows) {
    QVariantList values;
    // Values are copied in the order of at, so each row lines up with its heading.
    for (int i : at) values.append(row.at(i));
    writer.addRow(values);
  }
  writer.save();
}

}  // namespace hc
