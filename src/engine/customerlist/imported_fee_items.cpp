/*
 * Writes fee items for staged imported customers with one insert…select per StagedFeeItem.
 */
#include "engine/customerlist/imported_fee_items.h"

#include "platform/db/database.h"

namespace hc {

void insertStagedFeeItems(Database& db, const QString& table, const QString& pending, const QString& year,
                          const QList<StagedFeeItem>& items, QVariantMap params) {
  for (const StagedFeeItem& item : items) {
    // params is a copy, so the name bound here never reaches the caller; each pass of the loop
    // replaces it.
    params.insert(u"费用名称"_qs, item.feeName);
    const QString amount = u"s."_qs + item.amountColumn;
    // The staged amount fills both 欠费金额 and 费用金额. The condition is parenthesised so that an "or"
    // inside it stays under the pending filter.
    db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,客户地区,交费年度,费用名称,费用金额,供热面积,供热标准,"
            "滞纳金,上次收取滞纳金,客户类型,小区名称,减免金额,优惠金额,优惠比例) select s.联系地址,s.客户姓名,"_qs +
                amount + u",s.客户地区,"_qs + year + u",CAST(:费用名称 AS VARCHAR(50)),"_qs + amount +
                u",s.供热面积,s.供热标准,0,0,s.客户类型,s.小区名称,0,0,0 from "_qs + table + u" s where "_qs + pending +
                u" and ("_qs + item.condition + u") order by s.excel编号"_qs,
            params);
  }
}

}  // namespace hc
