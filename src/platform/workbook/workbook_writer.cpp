#include "platform/workbook/workbook_writer.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include "platform/files/replacement_file.h"
#include "platform/files/write_target.h"
#include "platform/workbook/workbook_error.h"

namespace hc {

namespace {

constexpr int kMaxTextLength = 32767;  // a cell holds no more

// Sheet names may not hold []:*?/\, start or end with an apostrophe, or run
// past 31 characters; a caption is fitted rather than refused.
QString fittedSheetName(const QString& name) {
  QString fitted;
  for (QChar c : name)
    if (!QStringView(u"[]:*?/\\").contains(c)) fitted += c;
  while (fitted.startsWith(u'\'')) fitted.remove(0, 1);
  fitted.truncate(LXW_SHEETNAME_MAX);
  if (!fitted.isEmpty() && fitted.back().isHighSurrogate()) fitted.chop(1);
  while (fitted.endsWith(u'\'')) fitted.chop(1);
  return fitted;
}

QString fittedText(QString text) {
  if (text.size() > kMaxTextLength) {
    text.truncate(kMaxTextLength);
    if (text.back().isHighSurrogate()) text.chop(1);
  }
  return text;
}

// libxlsxwriter reports its failures in English on stderr; the caller gets
// them in Chinese from the returned code instead.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      ::dup2(null, STDERR_FILENO);
      ::close(null);
    }
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, STDERR_FILENO);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

QString errorDetail(lxw_error error) {
  switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
      return QStringLiteral("文件夹不存在或没有写入权限");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
      return QStringLiteral("临时文件夹无法使用");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("内存不足");
    default:
      return QStringLiteral("写入出错（%1）").arg(QString::fromUtf8(lxw_strerror(error)));
  }
}

}  // namespace

struct WorkbookWriter::State {
  QString path;
  std::unique_ptr<ReplacementFile> file;  // written in full, then renamed over `path`
  QTemporaryDir scratch;  // libxlsxwriter's own temporary files, removed with the writer
  QByteArray scratchFolder;
  QList<WorkbookColumn> columns;
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  lxw_row_t nextRow = 0;

  ~State() {
    if (workbook) lxw_workbook_free(workbook);
  }

  void writeCell(int column, const WorkbookCellValue& value) {
    lxw_error error = LXW_NO_ERROR;
    if (value.type == WorkbookCellValue::Type::Text) {
      error = worksheet_write_string(sheet, nextRow, lxw_col_t(column),
                                     fittedText(value.text).toUtf8().constData(), nullptr);
    } else if (value.type == WorkbookCellValue::Type::Number) {
      error = worksheet_write_number(sheet, nextRow, lxw_col_t(column), value.number, nullptr);
    }
    if (error != LXW_NO_ERROR) throw workbook_errors::cannotWrite(path, errorDetail(error));
  }
};

WorkbookWriter::WorkbookWriter(const QString& path, QList<WorkbookColumn> columns,
                               const QString& sheetName, Headings headings)
    : d(std::make_unique<State>()) {
  d->path = path;
  if (const auto refused = refusedWriteTarget(path)) throw WorkbookError(*refused);
  // Created here rather than by the library, so an unwritable folder is found
  // before any work and reported in Chinese.
  d->file = std::make_unique<ReplacementFile>(path);
  if (d->file->refusal()) throw workbook_errors::cannotWrite(path, errorDetail(LXW_ERROR_CREATING_XLSX_FILE));
  d->columns = std::move(columns);
  if (!d->scratch.isValid())
    throw workbook_errors::cannotWrite(path, errorDetail(LXW_ERROR_CREATING_TMPFILE));
  // Constant memory: each row goes to disk as it is finished and strings are
  // written inline, so a large export neither builds a shared-string table nor
  // holds the sheet in memory. Rows must then come strictly in order, which
  // addRow() guarantees.
  d->scratchFolder = QFile::encodeName(d->scratch.path());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = d->scratchFolder.data();
  d->workbook = workbook_new_opt(QFile::encodeName(d->file->path()).constData(), &options);
  if (!d->workbook) throw workbook_errors::cannotWrite(path, QStringLiteral("内存不足"));

  const QString name = fittedSheetName(sheetName);
  d->sheet =
      workbook_add_worksheet(d->workbook, name.isEmpty() ? nullptr : name.toUtf8().constData());
  if (!d->sheet) throw workbook_errors::cannotWrite(path, QStringLiteral("无法建立工作表"));
  for (int column = 0; column < d->columns.size(); ++column)
    if (d->columns[column].width > 0) setColumnWidth(column, d->columns[column].width);
  if (headings == Headings::InRow1) {
    for (int column = 0; column < d->columns.size(); ++column)
      d->writeCell(column, workbookCellValue(d->columns[column].heading, WorkbookCellKind::Text));
    ++d->nextRow;
  }
}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::setColumnWidth(int column, double width) {
  if (!d->workbook) throw std::logic_error("workbook already saved");
  worksheet_set_column(d->sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
}

void WorkbookWriter::addRow(const QVariantList& values) {
  if (!d->workbook) throw std::logic_error("workbook already saved");
  if (d->nextRow >= LXW_ROW_MAX)
    throw workbook_errors::cannotWrite(d->path, QStringLiteral("超出工作表的最大行数"));
  for (int column = 0; column < values.size(); ++column) {
    const WorkbookCellKind kind =
        column < d->columns.size() ? d->columns[column].kind : WorkbookCellKind::Text;
    d->writeCell(column, workbookCellValue(values[column], kind));
  }
  ++d->nextRow;
}

void WorkbookWriter::save() {
  if (!d->workbook) throw std::logic_error("workbook already saved");
  lxw_error error = LXW_NO_ERROR;
  {
    const QuietStderr quiet;
    // workbook_close frees the workbook whatever it returns.
    error = workbook_close(d->workbook);
  }
  d->workbook = nullptr;
  // The temporary file goes with the writer when anything failed.
  if (error != LXW_NO_ERROR) throw workbook_errors::cannotWrite(d->path, errorDetail(error));
  if (const auto failed = d->file->commit()) throw WorkbookError(*failed);
}

void WorkbookWriter::write(const QString& path, const QList<WorkbookColumn>& columns,
                           const QList<QVariantList>& rows, const QString& sheetName) {
  WorkbookWriter writer(path, columns, sheetName);
  for (const QVariantList& row : rows) writer.addRow(row);
  writer.save();
}

}  // namespace hc
