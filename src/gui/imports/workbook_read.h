#pragma once

#include <QString>
#include <functional>

#include "engine/imports/import_register.h"
#include "engine/imports/staged_import.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/row_progress.h"
#include "platform/db/db_error.h"
#include "platform/workbook/workbook_error.h"

class QWidget;

namespace hc {

// What an import window asks and says when reading a workbook into its
// staged rows.
struct WorkbookRead {
  bool needsCurrentYear = true;  // refused while no current year is set
  QString columnOrder;           // the note on the workbook's columns; none when empty
  QString reminder;              // the note on the key column that ends the rows
  QString fileTitle;             // the file dialog's title
  QString progressText;          // the progress while rows are staged
};

// The reminder of the imports keyed by address.
QString addressKeyReminder();

// The notes and the file dialog: the chosen workbook, or empty when refused
// or cancelled.
QString askForWorkbook(QWidget* parent, const WorkbookRead& read);

// The closing note once rows are staged.
void noteWorkbookRead(QWidget* parent);

// What the operator is told of rows of the workbook booked before: which rows,
// when, by whom; they are staged as booked and are not booked again.
QString bookedBeforeNotice(const QList<RegisteredRow>& rows);

// 读取EXCLE文件到临时表 as every import window runs it: the notes and the
// file dialog, then `stage(path, progress)` under a row-count progress. A
// workbook that cannot be read (damaged, too large, empty) is a warning with
// its reason, a failing database the error "导入失败，请重新导入：" with the
// engine's text; the window is left as it was. Otherwise `showStaged()`
// reloads the grid; a refused staging is a warning, else `accepted(result)`
// does what the window adds, rows booked before are named, and the closing
// note follows.
template <typename Stage, typename Accepted>
void readWorkbook(QWidget* parent, const WorkbookRead& read, Stage&& stage, const std::function<void()>& showStaged,
                  Accepted&& accepted) {
  const QString path = askForWorkbook(parent, read);
  if (path.isEmpty()) return;
  Prompt& prompt = Prompt::current();
  decltype(stage(path, ImportProgress())) staged;
  try {
    RowProgress progress(parent, read.progressText);
    staged = stage(path, progress.callback());
  } catch (const WorkbookError& e) {
    prompt.warning(parent, e.message());
    return;
  } catch (const DbError& e) {
    prompt.error(parent, u"导入失败，请重新导入："_qs + e.message());
    return;
  }
  showStaged();
  if (!staged.refusal.isEmpty()) {
    prompt.warning(parent, staged.refusal);
    return;
  }
  accepted(staged);
  if constexpr (requires { staged.bookedBefore; })
    if (!staged.bookedBefore.isEmpty()) prompt.information(parent, bookedBeforeNotice(staged.bookedBefore));
  noteWorkbookRead(parent);
}

}  // namespace hc
