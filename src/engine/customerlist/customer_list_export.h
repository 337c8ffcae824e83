#pragma once

#include <QString>
#include <functional>

#include "platform/db/result_table.h"

namespace hc {

// The three exports of the customer list.
enum class CustomerListExport {
  Current,  // the current-year result: its 43 columns, 15 wide, 联系地址 30
  History,  // the archive result: every column of 历史客户资料
  Summary,  // the per-region summary, "已收总金额" heading 已收费用
};

// Told how many rows are written so far of how many; false cancels the export.
using ExportProgress = std::function<bool(qint64 written, qint64 total)>;

// Writes the rows as they are shown to an .xlsx workbook: headings in row 1,
// text columns as text (a card number "007" stays "007"), money and counts as
// numbers. Returns false when cancelled, leaving no file behind. Throws
// WorkbookError when the file cannot be written.
bool writeCustomerListWorkbook(const QString& path, const ResultTable& rows, CustomerListExport kind,
                               const ExportProgress& progress = {});

// The name the save dialog suggests for an export.
QString customerListExportName(CustomerListExport kind);

}  // namespace hc
