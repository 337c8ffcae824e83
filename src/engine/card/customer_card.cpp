/*
 * Read-only queries for the customer card: the customer row of a chosen year, the open fee items
 * with an outstanding figure worked out in memory, and the payment history. Nothing here writes to
 * the database.
 */
#include "engine/card/customer_card.h"

#include "engine/charging/desk_rows.h"
#include "platform/db/database.h"

namespace hc {

std::optional<QVariantMap> cardCustomer(Database& db, const QString& address, const QString& year,
                                        const QString& currentYear) {
  // Without a current year the working rows of 客户资料 are all there is.
  const CustomerYearRow row = currentYear.isEmpty() ? customerYearRow(address, QString(), QString())
                                                    : customerYearRow(address, year, currentYear);
  const ResultTable t = db.select(u"select * from "_qs + row.table + row.where, row.params);
  if (t.rows.isEmpty()) return std::nullopt;
  QVariantMap out;
  // Only the first matching row is used, turned into a column-name-to-value map.
  for (int i = 0; i < t.columns.size(); ++i) out.insert(t.columns[i], t.rows.first().value(i));
  return out;
}

QList<CardItem> cardItems(Database& db, const QString& address, const QDateTime& now,
                          const LateFeeSettings& settings) {
  // A single statement joins each item to its year's deadline. A correlated subquery sums the
  // payments of the same address, year and fee name; coalesce makes that 0 when nothing was paid.
  const ResultTable t = db.select(
      u"select i.交费年度, i.费用名称, i.费用金额, i.优惠金额, i.减免金额, y.收费截止日期, i.滞纳金, "
      "(select coalesce(sum(p.交费金额), 0) from 交费明细表 p where p.联系地址=i.联系地址 "
      "and p.交费年度=i.交费年度 and p.费用名称=i.费用名称) "
      "from 欠费明细表 i left join 收费年度 y on y.收费年度=i.交费年度 "
      "where i.联系地址=:联系地址 order by i.编号"_qs,
      {{u"联系地址"_qs, address}});
  QList<CardItem> items;
  items.reserve(t.rowCount());
  for (const QVariantList& r : t.rows) {
    CardItem item;
    item.year = r[0].toString();
    item.feeName = r[1].toString();
    const Money fee = moneyOf(r[2]);
    // The estimate by days belongs to the days formula; a late fee charged once
    // a year, or none, is shown as stored.
    item.lateFee = settings.byDaysOverdue() ? estimatedLateFee(fee, storedDate(r[5]), now, settings) : moneyOf(r[6]);
    // With a fee of 1000, a late fee of 30, 400 paid, a discount of 50 and a reduction of 20, the
    // outstanding figure is 560. The paid sum covers year and fee name, so two items sharing both
    // each subtract all of it.
    item.outstanding = fee + item.lateFee - moneyOf(r[7]) - moneyOf(r[3]) - moneyOf(r[4]);
    items.append(item);
  }
  return items;
}

ResultTable cardPayments(Database& db, const QString& address) {
  return db.select(u"select 交费年度, 费用名称, 交费金额, 交费日期, 收费备注 from 交费明细表 "
                   "where 联系地址=:联系地址 order by 交费日期, 流水号2"_qs,
                   {{u"联系地址"_qs, address}});
}

}  // namespace hc
