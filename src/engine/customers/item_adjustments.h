#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

class Database;

// What lowered a fee item's arrears besides its payment rows (J): the new
// year's prepayment offset (预收冲减记录) and the card import's surcharges,
// metering refunds and reductions (欠费调整记录). An item recomputed from its
// fee amount (F + L − S − R − C − J) and the data verification's sums both read
// them from here, so neither forgets one.

// One statement giving 联系地址, 交费年度, 费用名称, 调整金额: every adjustment
// row of both records, unsummed. Use it as a derived table and group as needed.
QString itemAdjustmentRowsSql();

// The adjustments of one item (address, year, fee name), summed; 0 when none.
Money itemAdjustments(Database& db, const QString& address, const QString& year, const QString& feeName);

// Records the card import's adjustment of each payment row numbered above
// `serialsAbove` (流水号2) that carries 协议增加 or 计量退减: the arrears were
// lowered by 计量退减 + 减免金额 − 协议增加 more than the payment. One statement,
// inside the caller's transaction.
void recordCardImportAdjustments(Database& db, qint64 serialsAbove, const QString& operatorName,
                                 const QString& when);

}  // namespace hc
