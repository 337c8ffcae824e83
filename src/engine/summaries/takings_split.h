#pragma once

#include <QString>
#include <optional>

#include "engine/core/day_range.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;

// The operator shown for payments that name none.
inline const QString kNoOperator = QStringLiteral("（未记录）");

// What an accountant counts when closing days: the payments of the days (and
// of one district, by name, when given) per operator (操作员), split by the
// payment method recorded on each row. Columns 操作员, 笔数 (rows), 交费金额,
// 现金, 银行卡, 转账, 汇款, 支票 and 未分方式: the part of 交费金额 no method
// carries (taken in single-method mode, prepayments, imported rows), so the
// methods and 未分方式 add up to 交费金额 on every row. Reversals count with
// their negative amounts. Money as raw ten-thousandths, in operator order.
ResultTable takingsByOperator(Database& db, const std::optional<DayRange>& days,
                              const std::optional<QString>& district);

}  // namespace hc
