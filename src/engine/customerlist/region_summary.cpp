/*
 * Builds the per-region summary of one charge year in a single statement and tells whether a
 * summary row adds up. Customer sums come from 客户资料, or from 历史客户资料 rows of that year. Fee items
 * and payments come from 欠费明细表 and 交费明细表, filtered by 交费年度. The three parts are joined on 客户地区.
 */
#include "engine/customerlist/region_summary.h"

#include "platform/db/database.h"
#include "platform/money/money.h"

namespace hc {
namespace {

// The customers' own sums per region, over the year's customer rows.
QString customerSums(const QString& table, const QString& where) {
  auto sum = [](const QString& column, const QString& as) {
    // Each sum is cast to BIGINT and a missing one becomes 0, so moneyAt can read it as raw
    // ten-thousandths.
    return u"CAST(coalesce(sum(%1),0) AS BIGINT) as %2"_qs.arg(column, as);
  };
  return u"select 客户地区, count(*) as 总户数, "_qs +
         QStringList{sum(u"供热面积"_qs, u"总面积"_qs),     sum(u"热费金额"_qs, u"总应收金额"_qs),
                     sum(u"优惠金额"_qs, u"总优惠金额"_qs), sum(u"减免金额"_qs, u"减免金额"_qs),
                     sum(u"应收停供费"_qs, u"应收停供费"_qs), sum(u"应收占网费"_qs, u"应收占网费"_qs),
                     sum(u"滞纳金"_qs, u"滞纳金"_qs),       sum(u"物业费减免"_qs, u"物业费减免"_qs)}
             .join(u", "_qs) +
         u" from %1%2 group by 客户地区"_qs.arg(table, where);
}

// An amount of one of the year's tables per region, in all and for property fees alone.
QString yearSums(const QString& table, const QString& amount, const QString& all, const QString& property) {
  // Property fees are picked out by :物业费, which is bound to the literal fee name. A region with no
  // rows for the year is absent from this part and is zeroed by the outer coalesce.
  return u"select 客户地区, CAST(sum(%2) AS BIGINT) as %3, "
         "CAST(sum(case when 费用名称=:物业费 then %2 else 0 end) AS BIGINT) as %4 "
         "from %1 where 交费年度=:年度 group by 客户地区"_qs.arg(table, amount, all, property);
}

Money moneyAt(const ResultTable& t, int row, const QString& column) {
  return Money::fromRaw(t.rows.at(row).value(t.columnIndex(column)).toLongLong());
}

}  // namespace

// The left joins keep every region on the customer side; a region found only among fee items or
// payments does not appear. 已收热费 is all payments less property payments.
ResultTable regionSummary(Database& db, const QString& year, const QString& currentYear) {
  const bool current = year == currentYear;
  const QString customers = current ? customerSums(u"客户资料"_qs, {})
                                    : customerSums(u"历史客户资料"_qs, u" where 年度=:年度"_qs);
  const QString sql =
      u"select c.客户地区, c.总户数, c.总面积, c.总应收金额, c.总优惠金额, coalesce(f.欠费,0) as 总欠费金额, "
      "c.减免金额, c.应收停供费, c.应收占网费, c.滞纳金, "
      "coalesce(p.已收,0)-coalesce(p.物业费已收,0) as 已收热费, "
      "coalesce(p.物业费已收,0)+coalesce(f.物业费欠费,0) as 应收物业费, "
      "coalesce(f.物业费欠费,0) as 物业费欠费, coalesce(p.物业费已收,0) as 已收物业费, "
      "c.物业费减免, coalesce(p.已收,0) as 已收费用 "
      "from (%1) c left join (%2) f on f.客户地区=c.客户地区 left join (%3) p on p.客户地区=c.客户地区 "
      "order by c.客户地区"_qs.arg(customers, yearSums(u"欠费明细表"_qs, u"欠费金额"_qs, u"欠费"_qs, u"物业费欠费"_qs),
                                   yearSums(u"交费明细表"_qs, u"交费金额"_qs, u"已收"_qs, u"物业费已收"_qs));
  // :年度 is bound even for the current year, where only the fee and payment parts use it.
  return db.select(sql, {{u"年度"_qs, year}, {u"物业费"_qs, u"物业费"_qs}});
}

// Example: 总应收金额 1000, 总优惠金额 100, 已收费用 600 and 应收物业费 200, with the rest 0, give an expected
// 1000−100−600+200 = 500. Any 总欠费金额 other than 500 is a mismatch.
bool regionSummaryMismatch(const ResultTable& t, int row) {
  auto m = [&](const char16_t* column) { return moneyAt(t, row, QString::fromUtf16(column)); };
  // 已收费用 holds the property payments too, so the property side adds what was
  // charged (应收物业费), not what is still open.
  const Money expected = m(u"总应收金额") + m(u"应收停供费") + m(u"应收占网费") - m(u"总优惠金额") - m(u"减免金额") +
                         m(u"滞纳金") - m(u"已收费用") + m(u"应收物业费");
  return m(u"总欠费金额") != expected;
}

}  // namespace hc
