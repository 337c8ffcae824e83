#include "platform/workbook/workbook_reader.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "platform/workbook/column_letters.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/xls_sheet_reader.h"
#include "platform/workbook/xlsx_sheet_reader.h"

namespace hc {

namespace {

enum class Format { Xlsx, Xls };

// The first bytes tell the container: a zip (.xlsx) or an OLE compound file (.xls).
Format detectFormat(const QString& path) {
  QFile file(path);
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly))
    throw workbook_errors::cannotOpen(path);
  const QByteArray head = file.read(8);
  if (head.startsWith("PK\x03\x04")) return Format::Xlsx;
  if (head == QByteArray::fromHex("D0CF11E0A1B11AE1")) return Format::Xls;
  throw workbook_errors::notAWorkbook(path);
}

}  // namespace

SheetText WorkbookReader::readSheet(const QString& path) {
  return detectFormat(path) == Format::Xlsx ? readXlsxActiveSheet(path) : readXlsActiveSheet(path);
}

QList<QStringList> WorkbookReader::readRows(const QString& path, int keyColumn, int columnCount) {
  if (keyColumn < 0) throw std::invalid_argument("key column below 0");
  return importRows(readSheet(path), keyColumn, columnCount);
}

QList<QStringList> WorkbookReader::readRows(const QString& path, QStringView keyColumn,
                                            int columnCount) {
  const int index = columnIndexFromLetters(keyColumn);
  if (index < 0) throw std::invalid_argument("key column is no column letter");
  return readRows(path, index, columnCount);
}

QList<QStringList> WorkbookReader::importRows(const SheetText& sheet, int keyColumn,
                                              int columnCount) {
  QList<QStringList> rows;
  for (int row = 1; row < sheet.rowCount() && !sheet.cell(row, keyColumn).isEmpty(); ++row)
    rows.append(sheet.rows[row]);

  int width = columnCount;
  if (width <= 0) {
    width = keyColumn + 1;
    for (const QStringList& row : rows) width = qMax(width, int(row.size()));
  }
  for (QStringList& row : rows) row.resize(width);
  return rows;
}

}  // namespace hc
