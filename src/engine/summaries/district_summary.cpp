#include "engine/summaries/district_summary.h"

#include <QStringList>
#include <QVariantMap>

#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/money/money.h"

namespace hc {
namespace {

// What a customer row is charged for its year (fees less discounts and
// reductions, plus late fees); a NULL part counts as 0.
QString receivableOfRow() {
  const QStringList plus{u"热费金额"_qs, u"开户费"_qs, u"应收停供费"_qs, u"应收撤网费"_qs, u"应收占网费"_qs, u"滞纳金"_qs,
                         u"开户滞纳金"_qs};
  const QStringList minus{u"优惠金额"_qs, u"减免金额"_qs, u"开户减免"_qs};
  QString sum;
  for (const QString& c : plus) sum += (sum.isEmpty() ? u""_qs : u"+"_qs) + u"coalesce(%1,0)"_qs.arg(c);
  for (const QString& c : minus) sum += u"-coalesce(%1,0)"_qs.arg(c);
  return sum;
}

// The customer rows whose receivable counts, by the year box.
QString receivableRows(const DistrictTakingsFilter& f) {
  const QString pick = u"select 客户地区, 小区名称, "_qs + receivableOfRow() + u" as 应收金额 from "_qs;
  if (f.year && *f.year == f.currentYear) return pick + u"客户资料"_qs;
  if (f.year) return pick + u"历史客户资料 where 年度=:年度"_qs;
  QString rows = pick + u"历史客户资料"_qs;
  if (!f.currentYear.isEmpty()) rows += u" union all "_qs + pick + u"客户资料"_qs;
  return rows;
}

QString groupedSum(const QString& from, const QString& amount) {
  return u"select 客户地区, 小区名称, CAST(sum(%2) AS BIGINT) as 金额 from (%1) x group by 客户地区, 小区名称"_qs
      .arg(from, amount);
}

QString joined(const QString& alias, const QString& grouped) {
  return u" left join (%2) %1 on %1.客户地区=d.供热站 and %1.小区名称=d.小区名称"_qs.arg(alias, grouped);
}

Money moneyAt(const ResultTable& t, int row, const QString& column) {
  return Money::fromRaw(t.rows.at(row).value(t.columnIndex(column)).toLongLong());
}

}  // namespace

ResultTable districtTakings(Database& db, const DistrictTakingsFilter& f) {
  QVariantMap params;
  QString paid = u"select 客户地区, 小区名称, 交费金额 from 交费明细表 where 1=1"_qs;
  QString owed = u"select 客户地区, 小区名称, 欠费金额 from 欠费明细表 where 1=1"_qs;
  if (f.days) {
    paid += u" and 交费日期 between :sj1 and :sj2"_qs;
    params.insert(u"sj1"_qs, isoDate(f.days->from));
    params.insert(u"sj2"_qs, isoDate(f.days->to));
  }
  if (f.year) {
    paid += u" and 交费年度=:年度"_qs;
    owed += u" and 交费年度=:年度"_qs;
    params.insert(u"年度"_qs, *f.year);
  }
  const QString sql =
      u"select d.供热站, d.小区名称, coalesce(p.金额,0) as 交费金额, coalesce(o.金额,0) as 欠费金额, "
      "coalesce(r.金额,0) as 应收金额 from 小区信息 d"_qs +
      joined(u"p"_qs, groupedSum(paid, u"交费金额"_qs)) + joined(u"o"_qs, groupedSum(owed, u"欠费金额"_qs)) +
      joined(u"r"_qs, groupedSum(receivableRows(f), u"应收金额"_qs)) + u" order by d.供热站, d.小区名称"_qs;
  return db.select(sql, params);
}

bool districtTakingsMismatch(const ResultTable& t, int row) {
  return moneyAt(t, row, u"交费金额"_qs) + moneyAt(t, row, u"欠费金额"_qs) != moneyAt(t, row, u"应收金额"_qs);
}

ResultTable districtAreas(Database& db, const QString& year, const QString& currentYear) {
  const bool current = year == currentYear;
  const QString sql =
      u"select 客户地区 as 供热站, 小区名称, "
      "CAST(coalesce(sum(case when 是否欠费=:否 then 供热面积 else 0 end),0) AS BIGINT) as 已收面积, "
      "CAST(coalesce(sum(供热面积),0) AS BIGINT) as 总面积 from %1 group by 客户地区, 小区名称 "
      "order by 客户地区, 小区名称"_qs.arg(current ? u"客户资料"_qs : u"历史客户资料 where 年度=:年度"_qs);
  QVariantMap params{{u"否"_qs, u"否"_qs}};
  if (!current) params.insert(u"年度"_qs, year);
  ResultTable t = db.select(sql, params);
  t.columns.append(u"已收面积百分比"_qs);
  for (int row = 0; row < t.rowCount(); ++row) {
    const Money paid = moneyAt(t, row, u"已收面积"_qs);
    const Money total = moneyAt(t, row, u"总面积"_qs);
    const Money percent = total.isZero() ? Money()
                                         : Money::quotient(Exact::of(paid) * Money::fromInteger(100), total, 4,
                                                           RoundMode::HalfAwayFromZero);
    t.rows[row].append(percent.raw());
  }
  return t;
}

}  // namespace hc
