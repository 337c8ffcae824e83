#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/workbook/workbook_cell_value.h"

namespace hc {

struct WorkbookColumn {
  QString heading;
  WorkbookCellKind kind = WorkbookCellKind::Text;
  double width = 0;  // in characters; 0 keeps the default width
};

// Writes one sheet of an .xlsx workbook: the headings in row 1, the rows from
// row 2 (or from row 1 without headings). Nothing appears at `path` until
// save() succeeds: the workbook is written to a temporary file beside it and
// renamed into place, so a failed export leaves no half file and an older
// file there stays whole. The file is readable by its user only, and a target
// that the program lives on or that is not a regular file is refused (see
// refusedWriteTarget()) before anything is written. Rows are packed into the
// file as they are added (text as inline strings, deflated at a fast level),
// so memory stays flat however long the sheet; there is no going back to an
// earlier row.
class WorkbookWriter {
 public:
  enum class Headings { InRow1, None };

  // Throws WorkbookError when `path` is refused or its folder cannot be written.
  WorkbookWriter(const QString& path, QList<WorkbookColumn> columns, const QString& sheetName = {},
                 Headings headings = Headings::InRow1);
  ~WorkbookWriter();  // without save(), discards everything written
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;

  // Widths belong to the head of the sheet: set them before the rows, as
  // the packing of the first rows fixes them (std::logic_error after that).
  void setColumnWidth(int column, double width);

  // One row; values beyond the columns are written as text. Throws
  // WorkbookError past the last row a sheet can hold.
  void addRow(const QVariantList& values);

  // Throws WorkbookError with a Chinese message naming the file.
  void save();

  // The whole workbook in one call.
  static void write(const QString& path, const QList<WorkbookColumn>& columns,
                    const QList<QVariantList>& rows, const QString& sheetName = {});

 private:
  struct State;
  std::unique_ptr<State> d;
};

}  // namespace hc
