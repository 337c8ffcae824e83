/*
 * Reads the active sheet of an .xls file into SheetText as trimmed cell texts. The file is first
 * read whole, size-checked, and its compound container and BIFF records are checked before freexl
 * opens the same path on its own. The sheet to read is chosen by matching the active sheet name
 * that BiffWorkbook::scan finds against freexl's sheet names. Every cell freexl reports is read as
 * text, and formula results recovered by BiffWorkbook from the checked stream are then written
 * over those cells. Each failure is thrown as a WorkbookError built by workbook_errors.
 */
#include "platform/workbook/xls_sheet_reader.h"

#include <freexl.h>

#include <QFile>

#include "platform/workbook/biff_record_check.h"
#include "platform/workbook/biff_workbook.h"
#include "platform/workbook/cell_text.h"
#include "platform/workbook/compound_file.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_limits.h"

namespace hc {

namespace {

// Owns one freexl handle for a single read. The open status is kept rather than thrown, so the
// caller can map each freexl code to its own error. Closing happens only when freexl handed back a
// handle.
class FreexlHandle {
 public:
  explicit FreexlHandle(const QString& path) {
    status_ = freexl_open(QFile::encodeName(path).constData(), &handle_);
  }
  ~FreexlHandle() {
    if (handle_) freexl_close(handle_);
  }
  FreexlHandle(const FreexlHandle&) = delete;
  FreexlHandle& operator=(const FreexlHandle&) = delete;

  int status() const { return status_; }
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
  int status_ = FREEXL_OK;
};

// Integers come out in plain decimal and doubles through generalNumberText. Text, date and time
// cells use freexl's own UTF-8 string. Any other type, such as an empty cell, gives empty text,
// which readCells skips.
QString cellValueText(const FreeXL_CellValue& value) {
  switch (value.type) {
    case FREEXL_CELL_INT:
      return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return generalNumberText(value.value.double_value);
    case FREEXL_CELL_DATETIME: {
      // Midnight is no time of day worth showing, as with .xlsx dates.
      QString text = QString::fromUtf8(value.value.text_value);
      // A value ending in " 00:00:00" loses those nine characters and keeps only its date part.
      if (text.endsWith(QStringLiteral(" 00:00:00"))) text.chop(9);
      return text;
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME:
      return QString::fromUtf8(value.value.text_value);
    default:
      return {};
  }
}

// Gives empty text when freexl fails or returns no name, so a failed lookup matches only an empty
// active name.
QString worksheetName(const void* handle, unsigned short index) {
  const char* name = nullptr;
  if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK || !name) return {};
  return QString::fromUtf8(name);
}

// The Workbook stream, once the container and the records that size
// freexl's memory have been checked: freexl itself trusts them.
QByteArray checkedWorkbookStream(const QString& path) {
  // The size is checked before readAll, so an oversized file is never loaded into memory.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw workbook_errors::cannotOpen(path);
  if (file.size() > workbook_limits::kMaxXlsFileBytes)
    throw workbook_errors::tooLarge(
        path, QStringLiteral("文件超过%1 MB").arg(workbook_limits::kMaxXlsFileBytes >> 20));
  const QByteArray bytes = file.readAll();
  const CompoundFile container(bytes);
  if (!container.problem().isEmpty())
    throw workbook_errors::damaged(path,
                                   QStringLiteral("文件结构错误（%1）").arg(container.problem()));
  // BIFF8 files name this stream "Workbook" and older BIFF versions name it "Book", so both are
  // tried.
  const std::optional<QByteArray> stream =
      container.stream({QStringLiteral("Workbook"), QStringLiteral("Book")});
  if (!stream) throw workbook_errors::notAWorkbook(path);
  checkBiffRecords(*stream, path);
  return *stream;
}

// Walks every row and column that freexl reports. Columns stop at the first one that text.keeps()
// refuses. Empty cells are skipped, so they never count toward the cell limit. The limit is
// checked after each stored cell, so the read throws as soon as the count passes kMaxSheetCells.
void readCells(const QString& path, const void* handle, SheetText& text) {
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
    throw workbook_errors::damaged(path, QStringLiteral("无法读取工作表大小"));
  for (unsigned int row = 0; row < rows; ++row) {
    for (unsigned short column = 0; column < columns && text.keeps(column); ++column) {
      FreeXL_CellValue value{};
      if (freexl_get_cell_value(handle, row, column, &value) != FREEXL_OK)
        throw workbook_errors::damaged(path, QStringLiteral("无法读取单元格"));
      const QString cell = trimCellText(cellValueText(value));
      if (cell.isEmpty()) continue;
      text.set(int(row), column, cell);
      if (text.cellCount() > workbook_limits::kMaxSheetCells)
        throw workbook_errors::tooLarge(
            path, QStringLiteral("工作表的单元格超过%1个").arg(workbook_limits::kMaxSheetCells));
    }
  }
}

// Uses the first worksheet whose name equals sheetName. Formula texts overwrite whatever freexl
// stored for those cells. Cells outside the .xls row and column range are dropped. When
// formulaCells gives nothing, the text is left unchanged.
void overlayFormulaResults(const BiffWorkbook& workbook, const QString& sheetName,
                           SheetText& text) {
  for (int index = 0; index < workbook.worksheets.size(); ++index) {
    if (workbook.worksheets[index].name != sheetName) continue;
    const auto cells = workbook.formulaCells(index);
    if (!cells) return;
    for (const BiffWorkbook::FormulaCell& cell : *cells)
      if (cell.row < workbook_limits::kXlsRows && cell.column < workbook_limits::kXlsColumns)
        text.set(cell.row, cell.column, trimCellText(cell.text));
    return;
  }
}

}  // namespace

SheetText readXlsActiveSheet(const QString& path, int keptColumns) {
  // The stream is checked before freexl opens the file, so freexl only ever sees a file whose
  // records passed checkBiffRecords.
  const QByteArray stream = checkedWorkbookStream(path);
  const FreexlHandle handle(path);
  switch (handle.status()) {
    case FREEXL_OK:
      break;
    case FREEXL_FILE_NOT_FOUND:
      throw workbook_errors::cannotOpen(path);
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
      throw workbook_errors::notAWorkbook(path);
    default:
      throw workbook_errors::damaged(path,
                                     QStringLiteral("文件结构错误（%1）").arg(handle.status()));
  }
  unsigned int protection = 0;
  if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
      protection == FREEXL_BIFF_OBFUSCATED)
    throw workbook_errors::damaged(path, QStringLiteral("工作簿设有密码保护"));
  unsigned int sheetCount = 0;
  if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK ||
      sheetCount == 0)
    throw workbook_errors::damaged(path, QStringLiteral("工作簿中没有工作表"));

  // freexl reads no formula results and does not tell the sheet that was
  // active, so the Workbook stream is read once more for both.
  const std::optional<BiffWorkbook> workbook = BiffWorkbook::scan(stream);
  // Sheet 0 is used when the scan fails or no name matches. If several sheets share the active
  // name, the last match wins, because the loop does not stop early.
  unsigned short sheet = 0;
  if (workbook) {
    const QString active = workbook->worksheets[workbook->activeWorksheet].name;
    for (unsigned short index = 0; index < sheetCount; ++index)
      if (worksheetName(handle.get(), index) == active) sheet = index;
  }
  if (freexl_select_active_worksheet(handle.get(), sheet) != FREEXL_OK)
    throw workbook_errors::damaged(path, QStringLiteral("无法打开工作表"));

  SheetText text(path, keptColumns);
  readCells(path, handle.get(), text);
  // The overlay looks up the sheet by the name freexl reports for the index actually selected.
  if (workbook) overlayFormulaResults(*workbook, worksheetName(handle.get(), sheet), text);
  return text;
}

}  // namespace hc
