/*
 * Gathers the adjustments that lowered a fee item's arrears from the prepayment-offset record and
 * the arrears-adjustment record. They are offered unsummed as a union for callers to group, or
 * summed for one item. The card import's adjustments are written into the adjustment record here.
 */
#include "engine/customers/item_adjustments.h"

#include "platform/db/database.h"

namespace hc {

QString itemAdjustmentRowsSql() {
  return u"select 联系地址, 交费年度, 费用名称, 冲减金额 as 调整金额 from 预收冲减记录 "
         "union all select 联系地址, 交费年度, 费用名称, 调整金额 from 欠费调整记录"_qs;
}

Money itemAdjustments(Database& db, const QString& address, const QString& year, const QString& feeName) {
  // Each record filtered by itself, so both use their year-and-address index.
  const QVariant sum = db.scalar(
      u"select CAST(coalesce((select sum(冲减金额) from 预收冲减记录 where 交费年度=:交费年度 and 联系地址=:联系地址 "
      "and 费用名称=:费用名称),0) + coalesce((select sum(调整金额) from 欠费调整记录 where 交费年度=:交费年度 "
      "and 联系地址=:联系地址 and 费用名称=:费用名称),0) AS BIGINT)"_qs,
      {{u"联系地址"_qs, address}, {u"交费年度"_qs, year}, {u"费用名称"_qs, feeName}});
  // Each subquery's empty sum is coalesced to 0, so an item without records gives 0.
  return Money::fromRaw(sum.toLongLong());
}

void recordCardImportAdjustments(Database& db, qint64 serialsAbove, const QString& operatorName,
                                 const QString& when) {
  // For example, refund 30 + reduction 10 − surcharge 15 gives 25. Rows where this comes to 0 are
  // not written.
  const QString lowered = u"coalesce(计量退减,0)+coalesce(减免金额,0)-coalesce(协议增加,0)"_qs;
  db.exec(u"insert into 欠费调整记录 (联系地址,交费年度,费用名称,调整金额,调整类型,流水号2,操作员,调整时间) "
          "select 联系地址,交费年度,费用名称,%1,:类型,流水号2,:操作员,:时间 from 交费明细表 "
          "where 流水号2>:起点 and (协议增加 is not null or 计量退减 is not null) and %1<>0"_qs.arg(lowered),
          {{u"类型"_qs, u"卡号收费导入"_qs}, {u"操作员"_qs, operatorName}, {u"时间"_qs, when}, {u"起点"_qs, serialsAbove}});
}

}  // namespace hc
