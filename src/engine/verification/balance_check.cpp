#include "engine/verification/balance_check.h"

#include <QVariantMap>

#include "engine/customers/fee_rules.h"
#include "engine/customers/item_adjustments.h"
#include "platform/db/database.h"

namespace hc {
namespace {

// More than one yuan apart, in ten-thousandths.
constexpr qint64 kTolerance = 10000;

// The year's items, payments and adjustments of the heating and opening fees
// summed per customer once, joined to the customer rows `c` of `from` that pass
// `filter`. What the customer was charged (heating fee, opening fee and the late
// fees of both) less what is still owed, paid, discounted, reduced (the
// opening-fee reduction too) and otherwise taken off those items must come to
// nothing. Other fees (物业费, 停供费, imported charges) have no charge column on
// the customer row, so they stay out of both sides.
QString unbalancedSql(const QString& from, const QString& filter) {
  const QString charges =
      u"coalesce(c.热费金额,0) + coalesce(c.开户费,0) + coalesce(c.滞纳金,0) + coalesce(c.开户滞纳金,0) "
      "- coalesce(o.欠费,0) - coalesce(p.交费,0) - coalesce(c.优惠金额,0) - coalesce(c.减免金额,0) "
      "- coalesce(c.开户减免,0) - coalesce(j.调整,0)"_qs;
  return u"select c.联系地址 from %1 "
         "left join (select 联系地址, sum(欠费金额) as 欠费 from 欠费明细表 where 交费年度=:年度 "
         "and 费用名称 in (:供暖, :开户) group by 联系地址) o "
         "on o.联系地址=c.联系地址 "
         "left join (select 联系地址, sum(交费金额) as 交费 from 交费明细表 where 交费年度=:年度 "
         "and 费用名称 in (:供暖, :开户) group by 联系地址) p "
         "on p.联系地址=c.联系地址 "
         "left join (select a.联系地址, sum(a.调整金额) as 调整 from (%5) a where a.交费年度=:年度 "
         "and a.费用名称 in (:供暖, :开户) group by a.联系地址) j "
         "on j.联系地址=c.联系地址 "
         "where %2 and c.当前状态=:状态 and abs(%3) > %4 order by c.联系地址"_qs.arg(
             from, filter, charges, QString::number(kTolerance), itemAdjustmentRowsSql());
}

QVariantMap parameters(const QString& year) {
  return {{u"年度"_qs, year}, {u"状态"_qs, kStatusInUse}, {u"供暖"_qs, fee_names::kHeating},
          {u"开户"_qs, fee_names::kOpening}};
}

QStringList addressesOf(const ResultTable& rows) {
  QStringList out;
  for (const QVariantList& row : rows.rows) out.append(row.value(0).toString());
  return out;
}

}  // namespace

QStringList unbalancedArchivedCustomers(Database& db, const QString& year) {
  const QString sql = unbalancedSql(u"历史客户资料 c"_qs, u"c.年度=:年度"_qs);
  return addressesOf(db.select(sql, parameters(year)));
}

QStringList unbalancedListedCustomers(Database& db, const QString& year, const QStringList& addresses) {
  QStringList wanted;
  for (const QString& a : addresses)
    if (!a.trimmed().isEmpty()) wanted.append(a);
  wanted.removeDuplicates();
  if (wanted.isEmpty()) return {};
  // The addresses travel as one bound list, quotes and all.
  const QString filter = u"c.联系地址 in (%1)"_qs.arg(db.dialect().textListSelect(u"地址"_qs));
  QVariantMap params = parameters(year);
  params.insert(u"地址"_qs, Dialect::textListValue(wanted));
  return addressesOf(db.select(unbalancedSql(u"客户资料 c"_qs, filter), params));
}

}  // namespace hc
