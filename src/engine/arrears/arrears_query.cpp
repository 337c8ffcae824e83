/*
 * Builds the read-only queries of the historic arrears window. conditions() turns each set
 * ArrearsFilter member into an " and" clause with a named, bound parameter, and arrearsRows wraps
 * that clause in a select ordered by 编号. The other functions give per-year outstanding sums, fixed
 * fee-name and column lists for the grid, and the condition lists, each name appearing once.
 */
#include "engine/arrears/arrears_query.h"

#include <QVariantMap>

#include "platform/db/database.h"
#include "platform/db/like_pattern.h"

namespace hc {
namespace {

// The where clause of the set conditions, in the window's order; every value bound.
QString conditions(const ArrearsFilter& f, const QString& currentYear, QVariantMap* params) {
  // With "1=1" every condition can start with " and"; an empty filter yields every row.
  QString sql = u" where 1=1"_qs;
  const auto equal = [&](const std::optional<QString>& value, const QString& column, const QString& param) {
    if (!value) return;
    sql += u" and "_qs + column + u"=:"_qs + param;
    params->insert(param, *value);
  };
  // The year goes in first and binds :y, which the archived customer-type subquery below reuses;
  // that subquery is only chosen when a year is set.
  equal(f.year, u"交费年度"_qs, u"y"_qs);
  equal(f.feeName, u"费用名称"_qs, u"f"_qs);
  if (f.name) {
    // This is a substring match on the name; the pattern and the trailing escape clause come from
    // the like helpers.
    sql += u" and 客户姓名 like :n"_qs + likeEscape();
    params->insert(u"n"_qs, likeContains(*f.name));
  }
  equal(f.region, u"客户地区"_qs, u"r"_qs);
  equal(f.district, u"小区名称"_qs, u"d"_qs);
  if (f.building) {
    // The building is always looked up among the current customers, whatever year is chosen.
    sql += u" and 联系地址 in (select 联系地址 from 客户资料 where 大楼名称=:b)"_qs;
    params->insert(u"b"_qs, *f.building);
  }
  if (f.customerType) {
    // An earlier year's type is the one the customer had in that year.
    if (f.year && *f.year != currentYear)
      sql += u" and 联系地址 in (select 联系地址 from 历史客户资料 where 客户类型=:t and 年度=:y)"_qs;
    else
      sql += u" and 联系地址 in (select 联系地址 from 客户资料 where 客户类型=:t)"_qs;
    params->insert(u"t"_qs, *f.customerType);
  }
  equal(f.address, u"联系地址"_qs, u"a"_qs);
  return sql;
}

}  // namespace

const QStringList& arrearsFeeNames() {
  static const QStringList names{u"供暖年费"_qs, u"占网费"_qs, u"停供费"_qs,
                                 u"撤网费"_qs,   u"开户费"_qs, u"物业费"_qs};
  return names;
}

const QStringList& arrearsColumns() {
  static const QStringList columns{u"交费年度"_qs, u"客户地区"_qs, u"小区名称"_qs, u"联系地址"_qs, u"客户姓名"_qs,
                                   u"费用名称"_qs, u"供热标准"_qs, u"供热面积"_qs, u"费用金额"_qs, u"优惠比例"_qs,
                                   u"优惠金额"_qs, u"减免金额"_qs, u"滞纳金"_qs,   u"欠费金额"_qs};
  return columns;
}

const QStringList& arrearsSumColumns() {
  static const QStringList columns{u"供热面积"_qs, u"费用金额"_qs, u"优惠金额"_qs,
                                   u"减免金额"_qs, u"滞纳金"_qs,   u"欠费金额"_qs};
  return columns;
}

ResultTable arrearsRows(Database& db, const ArrearsFilter& filter, const QString& currentYear) {
  QVariantMap params;
  const QString where = conditions(filter, currentYear, &params);
  // Because the query uses select *, the columns come back in the table's own order, not in
  // arrearsColumns() order.
  return db.select(u"select * from 欠费明细表"_qs + where + u" order by 编号"_qs, params);
}

QList<YearArrears> arrearsPerYear(Database& db) {
  const ResultTable t = db.select(
      u"select 交费年度,sum(欠费金额) as 欠费金额 from 欠费明细表 group by 交费年度 order by 交费年度"_qs);
  QList<YearArrears> out;
  // The sum is read back through Money::fromRaw, so the column holds Money's raw integer units.
  for (const QVariantList& r : t.rows) out.append({r.at(0).toString(), Money::fromRaw(r.at(1).toLongLong())});
  return out;
}

ArrearsChoices arrearsChoices(Database& db) {
  const auto column = [&db](const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db.select(sql).rows)
      if (!out.contains(r.at(0).toString())) out.append(r.at(0).toString());
    return out;
  };
  return {column(u"select 收费年度 from 收费年度 order by 收费年度"_qs),
          column(u"select 区域 from 区域 order by 排序编号"_qs),
          column(u"select 小区名称 from 小区信息 order by 小区名称"_qs),
          column(u"select 大楼名称 from 大楼信息 order by 大楼名称"_qs),
          column(u"select 客户类型 from 客户类型 order by 客户类型"_qs)};
}

}  // namespace hc
