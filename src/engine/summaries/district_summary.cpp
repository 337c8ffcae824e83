#include "engine/summaries/district_summary.h"

#include <QStringList>
#include <QVariantMap>

#include "engine/customers/fee_rules.h"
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

// Only a household in use gets a heating item; any other status (停供, 未联网,
// 撤网户 ...) keeps its 热费金额 on the row without anybody collecting it.
QString uncollectedHeatingFee() {
  return u"case when 当前状态=:使用 then 0 else coalesce(热费金额,0) end"_qs;
}

// The customer rows whose receivable counts, by the year box, as
// 客户地区, 小区名称 and the four amounts.
QString customerRows(const DistrictTakingsFilter& f) {
  const QString pick = u"select 客户地区, 小区名称, 0 as 交费金额, 0 as 欠费金额, "_qs + receivableOfRow() +
                       u" as 应收金额, "_qs + uncollectedHeatingFee() + u" as 不收热费 from "_qs;
  if (f.year && *f.year == f.currentYear) return pick + u"客户资料"_qs;
  if (f.year) return pick + u"历史客户资料 where 年度=:年度"_qs;
  QString rows = pick + u"历史客户资料"_qs;
  if (!f.currentYear.isEmpty()) rows += u" union all "_qs + pick + u"客户资料"_qs;
  return rows;
}

// The four amounts of some rows summed per recorded 客户地区 and 小区名称; each
// source is grouped on its own, so the payments' covering index serves it.
QString grouped(const QString& rows) {
  return u"select 客户地区, 小区名称, sum(交费金额) as 交费金额, sum(欠费金额) as 欠费金额, sum(应收金额) as 应收金额, "
         "sum(不收热费) as 不收热费 from (%1) s group by 客户地区, 小区名称"_qs.arg(rows);
}

// The grouped amounts given the station of the district row they belong to
// (see districtTakings), with 未分区 1 where none fits.
QString attributed(const QString& groups) {
  const QString matched =
      u"select g.*, (select min(d.供热站) from 小区信息 d where d.小区名称=g.小区名称 and d.供热站=g.客户地区) as 本站, "
      "(select case when count(*)=1 then min(d.供热站) end from 小区信息 d where d.小区名称=g.小区名称) as 唯一站 "
      "from (%1) g"_qs.arg(groups);
  return u"select coalesce(m.本站, m.唯一站, :未分区) as 供热站, coalesce(m.小区名称, '') as 小区名称, "
         "m.交费金额, m.欠费金额, m.应收金额, m.不收热费, "
         "case when coalesce(m.本站, m.唯一站) is null then 1 else 0 end as 未分区 from (%1) m"_qs.arg(matched);
}

Money moneyAt(const ResultTable& t, int row, const QString& column) {
  return Money::fromRaw(t.rows.at(row).value(t.columnIndex(column)).toLongLong());
}

}  // namespace

ResultTable districtTakings(Database& db, const DistrictTakingsFilter& f) {
  QVariantMap params{{u"使用"_qs, kStatusInUse}, {u"未分区"_qs, kUnassignedStation}};
  QString paid = u"select 客户地区, 小区名称, 交费金额, 0 as 欠费金额, 0 as 应收金额, 0 as 不收热费 "
                 "from 交费明细表 where 1=1"_qs;
  QString owed = u"select 客户地区, 小区名称, 0 as 交费金额, 欠费金额, 0 as 应收金额, 0 as 不收热费 "
                 "from 欠费明细表 where 1=1"_qs;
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
  const QString every =
      grouped(paid) + u" union all "_qs + grouped(owed) + u" union all "_qs + grouped(customerRows(f));
  // Each district row of 小区信息 shows even without money.
  const QString sql =
      u"select 供热站, 小区名称, CAST(coalesce(sum(交费金额),0) AS BIGINT) as 交费金额, "
      "CAST(coalesce(sum(欠费金额),0) AS BIGINT) as 欠费金额, CAST(coalesce(sum(应收金额),0) AS BIGINT) as 应收金额, "
      "CAST(coalesce(sum(不收热费),0) AS BIGINT) as 不收热费 from ("
      "select 供热站, 小区名称, 0 as 交费金额, 0 as 欠费金额, 0 as 应收金额, 0 as 不收热费, 0 as 未分区 from 小区信息 "
      "union all %1) x group by 未分区, 供热站, 小区名称 order by 未分区, 供热站, 小区名称"_qs.arg(attributed(every));
  return db.select(sql, params);
}

bool districtTakingsMismatch(const ResultTable& t, int row) {
  return moneyAt(t, row, u"交费金额"_qs) + moneyAt(t, row, u"欠费金额"_qs) + moneyAt(t, row, u"不收热费"_qs) !=
         moneyAt(t, row, u"应收金额"_qs);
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
