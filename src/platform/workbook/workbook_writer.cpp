#include "platform/workbook/workbook_writer.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/files/replacement_file.h"
#include "platform/files/write_target.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/xlsx_markup.h"
#include "platform/workbook/zip_writer.h"

namespace hc {

namespace {

constexpr int kMaxTextLength = 32767;  // a cell holds no more
constexpr int kMaxSheetNameLength = 31;
// Rows gather in memory up to this size before they are packed.
constexpr qsizetype kFlushBytes = qsizetype(1) << 20;
// Without zip64 records a part stays below 4 GB.
constexpr qint64 kMaxSheetBytes = (qint64(1) << 32) - (qint64(1) << 24);

// Sheet names may not hold []:*?/\, start or end with an apostrophe, or run
// past 31 characters; a caption is fitted rather than refused.
QString fittedSheetName(const QString& name) {
  QString fitted;
  for (QChar c : name)
    if (!QStringView(u"[]:*?/\\").contains(c)) fitted += c;
  while (fitted.startsWith(u'\'')) fitted.remove(0, 1);
  fitted.truncate(kMaxSheetNameLength);
  if (!fitted.isEmpty() && fitted.back().isHighSurrogate()) fitted.chop(1);
  while (fitted.endsWith(u'\'')) fitted.chop(1);
  return fitted;
}

QStringView fittedText(QStringView text) {
  if (text.size() > kMaxTextLength) {
    text.truncate(kMaxTextLength);
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  return text;
}

// The shortest text that reads back as the same double.
void appendNumber(QByteArray& out, double number) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr - digits);
}

}  // namespace

struct WorkbookWriter::State {
  QString path;
  std::unique_ptr<ReplacementFile> file;  // written in full, then renamed over `path`
  std::unique_ptr<ZipWriter> zip;
  QList<WorkbookColumn> columns;
  QList<xlsx_markup::ColumnWidth> widths;
  QList<QByteArray> letters;  // of each column written so far
  QByteArray pending;         // rows not yet packed
  bool sheetStarted = false;  // the head is packed; widths are fixed
  bool open = true;
  qint64 sheetBytes = 0;
  qint64 nextRow = 0;  // 0-based

  [[noreturn]] void fail(const QString& detail) const { throw workbook_errors::cannotWrite(path, detail); }
  [[noreturn]] void failWriting() const { fail(QStringLiteral("磁盘已满或文件无法写入")); }

  void startSheet() {
    if (!zip->beginPart(QString::fromLatin1(xlsx_markup::kSheetPart))) failWriting();
    sheetStarted = true;
    pack(xlsx_markup::sheetHead(widths));
  }

  void pack(const QByteArray& bytes) {
    sheetBytes += bytes.size();
    if (sheetBytes > kMaxSheetBytes) fail(QStringLiteral("工作表超过4 GB"));
    if (!zip->write(bytes.constData(), bytes.size())) failWriting();
  }

  void flush() {
    if (!sheetStarted) startSheet();
    pack(pending);
    pending.resize(0);  // keeps its room for the next rows
  }

  const QByteArray& lettersOf(int column) {
    while (letters.size() <= column) letters.append(xlsx_markup::columnLetters(int(letters.size())));
    return letters[column];
  }

  void appendCell(const QByteArray& rowNumber, int column, const WorkbookCellValue& value) {
    if (value.type == WorkbookCellValue::Type::Empty) return;
    if (value.type == WorkbookCellValue::Type::Number && !std::isfinite(value.number)) {
      appendCell(rowNumber, column, {WorkbookCellValue::Type::Text, QString::number(value.number), 0});
      return;
    }
    pending += "<c r=\"";
    pending += lettersOf(column);
    pending += rowNumber;
    if (value.type == WorkbookCellValue::Type::Number) {
      pending += "\"><v>";
      appendNumber(pending, value.number);
      pending += "</v></c>";
      return;
    }
    const QStringView text = fittedText(value.text);
    pending += xlsx_markup::hasOuterBlanks(text) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                 : "\" t=\"inlineStr\"><is><t>";
    xlsx_markup::appendText(pending, text);
    pending += "</t></is></c>";
  }

  void addRow(const QList<WorkbookCellValue>& values) {
    if (nextRow >= workbook_limits::kXlsxRows) fail(QStringLiteral("超出工作表的最大行数"));
    if (values.size() > workbook_limits::kXlsxColumns) fail(QStringLiteral("超出工作表的最大列数"));
    const QByteArray rowNumber = QByteArray::number(nextRow + 1);
    const qsizetype before = pending.size();
    pending += "<row r=\"" + rowNumber + "\">";
    const qsizetype head = pending.size();
    for (int column = 0; column < values.size(); ++column) appendCell(rowNumber, column, values[column]);
    // A row without a cell is left out, as spreadsheet programs leave it.
    if (pending.size() == head)
      pending.truncate(before);
    else
      pending += "</row>";
    ++nextRow;
    if (pending.size() >= kFlushBytes) flush();
  }
};

WorkbookWriter::WorkbookWriter(const QString& path, QList<WorkbookColumn> columns,
                               const QString& sheetName, Headings headings)
    : d(std::make_unique<State>()) {
  d->path = path;
  if (const auto refused = refusedWriteTarget(path)) throw WorkbookError(*refused);
  // Created here, so an unwritable folder is found before any work and
  // reported in Chinese.
  d->file = std::make_unique<ReplacementFile>(path);
  if (d->file->refusal()) d->fail(QStringLiteral("文件夹不存在或没有写入权限"));
  d->zip = std::make_unique<ZipWriter>(d->file->path());
  if (!d->zip->isOpen()) d->fail(QStringLiteral("文件夹不存在或没有写入权限"));
  d->columns = std::move(columns);
  d->pending.reserve(kFlushBytes + (kFlushBytes >> 2));
  // The sheet comes last, after the small parts, so its rows can be packed
  // as they come: memory stays flat however long the sheet.
  for (const xlsx_markup::Part& part : xlsx_markup::packageParts(fittedSheetName(sheetName)))
    if (!d->zip->addPart(part.name, part.bytes)) d->failWriting();
  for (int column = 0; column < d->columns.size(); ++column)
    if (d->columns[column].width > 0) setColumnWidth(column, d->columns[column].width);
  if (headings == Headings::InRow1) {
    QList<WorkbookCellValue> texts;
    for (const WorkbookColumn& column : d->columns)
      texts.append(workbookCellValue(column.heading, WorkbookCellKind::Text));
    d->addRow(texts);
  }
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::setColumnWidth(int column, double width) {
  if (!d->open) throw std::logic_error("workbook already saved");
  if (d->sheetStarted) throw std::logic_error("column widths come before the rows are packed");
  if (column < 0 || column >= workbook_limits::kXlsxColumns || !(width > 0)) return;
  for (xlsx_markup::ColumnWidth& w : d->widths)
    if (w.column == column) {
      w.width = width;
      return;
    }
  auto at = d->widths.begin();
  while (at != d->widths.end() && at->column < column) ++at;
  d->widths.insert(at, {column, width});
}

void WorkbookWriter::addRow(const QVariantList& values) {
  if (!d->open) throw std::logic_error("workbook already saved");
  QList<WorkbookCellValue> cells;
  cells.reserve(values.size());
  for (int column = 0; column < values.size(); ++column) {
    const WorkbookCellKind kind =
        column < d->columns.size() ? d->columns[column].kind : WorkbookCellKind::Text;
    cells.append(workbookCellValue(values[column], kind));
  }
  d->addRow(cells);
}

void WorkbookWriter::save() {
  if (!d->open) throw std::logic_error("workbook already saved");
  d->open = false;
  d->flush();
  d->pack(xlsx_markup::sheetTail());
  if (!d->zip->endPart() || !d->zip->close()) d->failWriting();
  if (const auto failed = d->file->commit()) throw WorkbookError(*failed);
}

void WorkbookWriter::write(const QString& path, const QList<WorkbookColumn>& columns,
                           const QList<QVariantList>& rows, const QString& sheetName) {
  WorkbookWriter writer(path, columns, sheetName);
  for (const QVariantList& row : rows) writer.addRow(row);
  writer.save();
}

}  // namespace hc
