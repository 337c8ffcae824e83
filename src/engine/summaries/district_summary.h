#pragma once

#include <QString>
#include <optional>

#include "engine/core/day_range.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;

// What the district summary sums: payments of a day range and/or of a charge year.
struct DistrictTakingsFilter {
  std::optional<DayRange> days;      // 交费日期 between (payments only)
  std::optional<QString> year;       // 交费年度 / 年度; none = every year
  QString currentYear;               // dangqian_niandu; empty when none is set
};

// The station shown for payments, items and customers that belong to no
// district row of 小区信息.
inline const QString kUnassignedStation = QStringLiteral("（未分区）");

// 收费金额汇总: one row per district of 小区信息 (a district name under two
// stations is two rows), in station and district order. Columns 供热站,
// 小区名称, 交费金额 (payments of the filter), 欠费金额 (open items of the year;
// the day range does not apply), 应收金额 (receivable of the year's customer
// rows: the archive for an earlier year, the current rows for the current one,
// both for every year), 不收热费 (the part of 应收金额 that is the 热费金额 of
// households not in use: they get no heating item, so nobody collects it).
//
// Every row counts exactly once: it goes to the district row of its station and
// district; else, when its district name stands under one station only, to that
// one whatever its 客户地区 says; else (a name under several stations, a name in
// no district, no name) to a row of its own after the districts, station
// kUnassignedStation and the 小区名称 as recorded. So the 交费金额 of all rows
// adds up to the daily summary of the same days. Money as raw ten-thousandths.
ResultTable districtTakings(Database& db, const DistrictTakingsFilter& filter);

// Whether a district row does not add up: collected + owed + the heating fees
// nobody collects differs from the receivable.
bool districtTakingsMismatch(const ResultTable& summary, int row);

// 收费面积汇总 of a charge year: one row per station and district of the year's
// customers, columns 供热站, 小区名称, 已收面积 (area of customers without open
// items), 总面积, 已收面积百分比 (paid share in per cent, four decimals, half up;
// 0 for a district without area).
ResultTable districtAreas(Database& db, const QString& year, const QString& currentYear);

}  // namespace hc
