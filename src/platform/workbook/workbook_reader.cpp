/*
 * Reads the active sheet of a workbook after telling its format from its first bytes, then applies
 * the import convention to the cells. detectFormat runs outside readSheet's try, so open failures
 * keep their own messages, while running out of memory during the read becomes a too-large error.
 */
#include "platform/workbook/workbook_reader.h"

#include <QFile>
#include <QFileInfo>
#include <new>
#include <stdexcept>

#include "platform/workbook/column_letters.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/xls_sheet_reader.h"
#include "platform/workbook/xlsx_sheet_reader.h"

namespace hc {

namespace {

enum class Format { Xlsx, Xls };

// The first bytes tell the container: a zip (.xlsx) or an OLE compound file (.xls).
Format detectFormat(const QString& path) {
  QFile file(path);
  // A folder is reported as unopenable rather than read as a file.
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
    throw workbook_errors::cannotOpen(path);
  const QByteArray head = file.read(8);
  // A file shorter than four bytes matches neither test and is reported as not a workbook.
  if (head.startsWith("PK\x03\x04")) return Format::Xlsx;
  if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) return Format::Xls;
  throw workbook_errors::notAWorkbook(path);
}

}  // namespace

SheetText WorkbookReader::readSheet(const QString& path, int keptColumns) {
  const Format format = detectFormat(path);
  try {
    return format == Format::Xlsx ? readXlsxActiveSheet(path, keptColumns)
                                  : readXlsActiveSheet(path, keptColumns);
  } catch (const std::bad_alloc&) {
    throw workbook_errors::tooLarge(path, QStringLiteral("内存不足"));
  }
}

QList<QStringList> WorkbookReader::readRows(const QString& path, int keyColumn, int columnCount) {
  if (keyColumn < 0) throw std::invalid_argument("key column below 0");
  // The key column is always kept so its cells can end the rows: with columnCount 5 and key 7,
  // eight columns are read; columnCount 0 keeps all columns.
  const int kept = columnCount > 0 ? qMax(columnCount, keyColumn + 1) : 0;
  return importRows(readSheet(path, kept), keyColumn, columnCount);
}

QList<QStringList> WorkbookReader::readRows(const QString& path, QStringView keyColumn,
                                            int columnCount) {
  const int index = columnIndexFromLetters(keyColumn);
  if (index < 0) throw std::invalid_argument("key column is no column letter");
  return readRows(path, index, columnCount);
}

QList<QStringList> WorkbookReader::importRows(const SheetText& sheet, int keyColumn,
                                              int columnCount) {
  // Row 0 holds the headings. end stops at the first row whose key cell is empty, or at the
  // sheet's end, so rows 1 to end − 1 are handed over.
  int end = 1;
  while (end < sheet.rowCount() && !sheet.cell(end, keyColumn).isEmpty()) ++end;

  int width = columnCount;
  if (width <= 0) {
    width = keyColumn + 1;
    for (int row = 1; row < end; ++row) width = qMax(width, sheet.rowWidth(row));
  }
  // Every cell handed over costs memory, empty or not: one far column on
  // each row would otherwise widen every row to it.
  if (width > workbook_limits::kMaxImportColumns ||
      qint64(end - 1) * width > workbook_limits::kMaxImportCells)
    throw workbook_errors::tooLarge(
        sheet.sourcePath(),
        QStringLiteral("%1行×%2列超过了导入的上限").arg(end - 1).arg(width));

  QList<QStringList> rows;
  rows.reserve(end - 1);
  for (int row = 1; row < end; ++row) rows.append(sheet.row(row, width));
  return rows;
}

}  // namespace hc
