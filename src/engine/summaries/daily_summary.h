#pragma once

#include <QString>
#include <optional>

#include "engine/core/day_range.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;

// 日收费汇总: the payments summed per 交费日期 in date order, optionally only a
// day range and only one district (by name, under whichever station).
// Columns 交费日期 (ISO text), 交费金额 (raw ten-thousandths).
ResultTable dailyTakings(Database& db, const std::optional<DayRange>& days, const std::optional<QString>& district);

}  // namespace hc
