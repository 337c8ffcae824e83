#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "platform/workbook/sheet_text.h"

namespace hc {

// Reads .xlsx and .xls workbooks (told apart by their content, not their
// name) as the imports need them: the sheet that was active when the workbook
// was saved, every cell as trimmed text. Numbers read in plain form ("0.3",
// "0.00001", "123456789012"), date cells as yyyy-mm-dd (with hh:mm:ss when
// they hold a time of day), booleans as TRUE / FALSE, formulas as their
// cached results.
//
// Every function throws WorkbookError (platform/workbook/workbook_error.h)
// with a Chinese message naming the file when it is missing, unreadable, not
// a workbook or damaged, or too large to read within the bounds of
// workbook_limits.h (a file that would take more memory than a real one).
class WorkbookReader {
 public:
  // The cells of the active sheet, headings included: of its first
  // `keptColumns` columns, or of all when that is 0. The cells to the right
  // are passed over as they are read, so memory follows the columns kept.
  static SheetText readSheet(const QString& path, int keptColumns = 0);

  // The import convention: row 1 holds headings and is skipped; rows are read
  // from row 2 until the first one whose key column (0-based) is empty. Each
  // row has `columnCount` cells, or when that is 0, as many as the widest row
  // read (at least up to the key column). Only the columns handed over are
  // kept while reading.
  static QList<QStringList> readRows(const QString& path, int keyColumn, int columnCount = 0);
  // The same with the key column given by its letters ("I"); throws
  // std::invalid_argument for text that names no column.
  static QList<QStringList> readRows(const QString& path, QStringView keyColumn,
                                     int columnCount = 0);

  // The convention applied to cells already read. Refused as too large when
  // a row would be wider than workbook_limits::kMaxImportColumns.
  static QList<QStringList> importRows(const SheetText& sheet, int keyColumn, int columnCount = 0);
};

}  // namespace hc
