#pragma once

#include <QtGlobal>

namespace hc::workbook_limits {

// The bounds a workbook must keep before it is read. Each lies far above the
// largest sheet this firm exchanges (20,000 rows × 15 columns fill about
// 11 MB of sheet XML and 300,000 cells), and each keeps a hostile file from
// taking more memory or time than a real one would.

// An XML part streamed out of an .xlsx (sheet, shared strings, styles),
// counted while inflating, whatever the zip header claims.
constexpr qint64 kMaxStreamedPartBytes = qint64(64) << 20;
// A part that is parsed whole (workbook, relationships): these stay small.
constexpr qint64 kMaxWholePartBytes = qint64(4) << 20;
// An .xls file, read whole to check its container before freexl opens it.
constexpr qint64 kMaxXlsFileBytes = qint64(64) << 20;

// Non-empty cells kept from one sheet.
constexpr qint64 kMaxSheetCells = 2'000'000;
// Cells of the rows handed to an import (rows × width, empty ones included).
constexpr qint64 kMaxImportCells = 4'000'000;
// The grid freexl allocates for a sheet (rows × columns of its range record).
constexpr qint64 kMaxXlsGridCells = 4'194'304;  // 65,536 rows × 64 columns

// The sheet sizes of the two formats.
constexpr int kXlsxRows = 1'048'576;
constexpr int kXlsxColumns = 16'384;
constexpr int kXlsRows = 65'536;
constexpr int kXlsColumns = 256;

}  // namespace hc::workbook_limits
