/*
 * Stores, reads and drops the last reduction, discount, ratio and late fee of an item settled
 * without a payment row, in 结清欠费记录 keyed by address, year and fee name. keepSettledItem stamps the
 * row with the item's largest standing serial, and settledFigures returns it only when that stamp
 * is at or above the serial asked about.
 */
#include "engine/charging/settled_items.h"

#include <QVariantMap>

#include "engine/charging/charging_desk.h"
#include "engine/charging/desk_rows.h"
#include "platform/db/database.h"

namespace hc {
namespace {

QVariantMap itemKey(const QString& address, const QString& year, const QString& feeName) {
  return {{u"联系地址"_qs, address}, {u"交费年度"_qs, year}, {u"费用名称"_qs, feeName}};
}

}  // namespace

void keepSettledItem(Database& db, const DeskItem& item, Money lateFee) {
  // Deleting first keeps one row per key, so keeping the same item twice replaces its figures
  // instead of adding a second row.
  forgetSettledItem(db, item.address, item.year, item.feeName);
  QVariantMap p = itemKey(item.address, item.year, item.feeName);
  p.insert(u"减免金额"_qs, item.reduction.toVariant());
  p.insert(u"优惠金额"_qs, item.discountAmount.toVariant());
  p.insert(u"优惠比例"_qs, item.discountRatio.toVariant());
  p.insert(u"滞纳金"_qs, lateFee.toVariant());
  // coalesce gives 0 when no standing payment exists, so an item with no payment still gets its
  // row; rows marked 红字反冲 are left out of the max.
  db.exec(u"insert into 结清欠费记录 (联系地址,交费年度,费用名称,减免金额,优惠金额,优惠比例,滞纳金,流水号2) "
          "select :联系地址,:交费年度,:费用名称,:减免金额,:优惠金额,:优惠比例,:滞纳金,coalesce(max(流水号2),0) "
          "from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称 "
          "and coalesce(红字反冲,'')=''"_qs,
          p);
}

std::optional<SettledFigures> settledFigures(Database& db, const QString& address, const QString& year,
                                             const QString& feeName, qint64 serial) {
  QVariantMap p = itemKey(address, year, feeName);
  p.insert(u"流水号2"_qs, serial);
  const ResultTable t = db.select(u"select 减免金额,优惠金额,优惠比例,滞纳金 from 结清欠费记录 where 联系地址=:联系地址 "
                                  "and 交费年度=:交费年度 and 费用名称=:费用名称 and 流水号2>=:流水号2"_qs,
                                  p);
  // With no kept row, or one stamped below `serial`, there is nothing to restore.
  if (t.rows.isEmpty()) return std::nullopt;
  const QVariantList& r = t.rows[0];
  return SettledFigures{moneyOf(r[0]), moneyOf(r[1]), moneyOf(r[2]), moneyOf(r[3])};
}

void forgetSettledItem(Database& db, const QString& address, const QString& year, const QString& feeName) {
  db.exec(u"delete from 结清欠费记录 where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称"_qs,
          itemKey(address, year, feeName));
}

}  // namespace hc
