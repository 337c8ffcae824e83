#pragma once

#include <QString>
#include <functional>

#include "platform/db/column_kind.h"
#include "platform/db/result_table.h"

namespace hc {

// Writes the ledger rows to an .xlsx workbook (sheet "收费明细"): the column
// names in row 1, each row below; amounts and counts as numbers a spreadsheet
// can sum, dates and text as text. Throws WorkbookError when the file cannot
// be written.
void writeLedgerWorkbook(const QString& path, const ResultTable& rows);

// The same for rows of `table` on a sheet named `sheet`, the kind of each
// column taken from the schema.
void writeTableWorkbook(const QString& path, const ResultTable& rows, const QString& table, const QString& sheet);

// The same for rows of a join, the kind of each column told by `kindOf`.
void writeTableWorkbook(const QString& path, const ResultTable& rows,
                        const std::function<ColumnKind(const QString& column)>& kindOf, const QString& sheet);

}  // namespace hc
