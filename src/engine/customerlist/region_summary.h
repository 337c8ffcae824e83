#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/result_table.h"

namespace hc {

class Database;

// The per-region summary of one charge year: the customers of the year (客户资料
// for the current year, else 历史客户资料 of that year) grouped by 客户地区,
// beside the year's fee items and payments of each region. Columns, in order:
// 客户地区, 总户数, 总面积, 总应收金额, 总优惠金额, 总欠费金额, 减免金额, 应收停供费,
// 应收占网费, 滞纳金, 已收热费, 应收物业费, 物业费欠费, 已收物业费, 物业费减免, 已收费用.
// One grouped statement; money columns hold ten-thousandths, a missing sum is 0.
ResultTable regionSummary(Database& db, const QString& year, const QString& currentYear);

// Whether a summary row does not add up: its outstanding total differs from what
// was charged less what was collected, compared exactly.
bool regionSummaryMismatch(const ResultTable& summary, int row);

}  // namespace hc
