#pragma once

#include <QtGlobal>

namespace hc::workbook_limits {

// The bounds a workbook must keep before it is read. They are drawn from the
// largest workbook a firm has: its whole register, a sheet full to its last
// row in the widest layout the program writes (the customer list export).
// Memory follows the cells a caller keeps, so the bounds on bytes and rows
// only bound the time a hostile file can take.

// The sheet sizes of the two formats.
constexpr int kXlsxRows = 1'048'576;
constexpr int kXlsxColumns = 16'384;
constexpr int kXlsRows = 65'536;
constexpr int kXlsColumns = 256;

// The widest layout the program writes: the customer list's 43 columns.
constexpr int kWidestWrittenColumns = 43;

// An XML part streamed out of an .xlsx (sheet, shared strings, styles),
// counted while inflating, whatever the zip header claims: a full sheet of
// 64 cells of 64 bytes a row. The program's own export of a full register
// takes about 2 KB a row.
constexpr qint64 kMaxStreamedPartBytes = qint64(kXlsxRows) * 64 * 64;
// A part that is parsed whole (workbook, relationships): these stay small.
constexpr qint64 kMaxWholePartBytes = qint64(4) << 20;
// An .xls file, read whole to check its container before freexl opens it.
constexpr qint64 kMaxXlsFileBytes = qint64(64) << 20;

// Non-empty cells kept from one sheet: a full register in the widest layout.
constexpr qint64 kMaxSheetCells = qint64(kXlsxRows) * kWidestWrittenColumns;
// Cells of one row handed to an import (empty ones included), and of all its rows.
constexpr int kMaxImportColumns = 64;
constexpr qint64 kMaxImportCells = qint64(kXlsxRows) * kMaxImportColumns;
// The grid freexl allocates for a sheet (rows × columns of its range record).
constexpr qint64 kMaxXlsGridCells = 4'194'304;  // 65,536 rows × 64 columns

}  // namespace hc::workbook_limits
