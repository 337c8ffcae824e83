#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "engine/core/day_range.h"
#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// The charge years of 收费年度 other than the current one, newest first: the
// archived years a query can look into.
QStringList archivedYears(Database& db, const QString& currentYear);

// 新开户查询: customers with 新开户 = "是", of the current year (客户资料) or of
// one archived year (历史客户资料), optionally opened within a range of days.
struct NewAccountFilter {
  std::optional<QString> archivedYear;  // unset: the current year
  std::optional<DayRange> opened;       // 开户日期
};
ResultTable newAccounts(Database& db, const NewAccountFilter& filter);

// 面积变更查询: the rows of 面积变更记录 the set filters choose, by date.
struct AreaChangeFilter {
  std::optional<QString> year;       // 变更年度, exact
  std::optional<DayRange> changed;   // 变更日期 (a time of day on the last day counts)
  std::optional<QString> name;       // 姓名, exact
};
ResultTable areaChanges(Database& db, const AreaChangeFilter& filter);

// The exact sum of a money column of the rows (NULLs skipped; zero when absent).
Money columnTotal(const ResultTable& rows, const QString& column);

// Writes `columns` of the rows to an .xlsx workbook (sheet "客户资料"): headings
// in row 1, money as numbers, text as typed. `table` gives the column kinds.
// Throws WorkbookError when the file cannot be written.
void writeQueryWorkbook(const QString& path, const ResultTable& rows, const QStringList& columns,
                        const QString& table);

}  // namespace hc
