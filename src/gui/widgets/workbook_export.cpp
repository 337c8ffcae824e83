/*
 * Writes a spreadsheet export in three steps: Prompt's save dialog picks a path, the caller's
 * writer runs under showErrors, and on success the clerk may open the file through a replaceable
 * opener, the desktop's by default. The plain export wraps its writer into the cancellable form,
 * which always reports true.
 */
#include "gui/widgets/workbook_export.h"

#include <QDesktopServices>
#include <QUrl>

#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

bool openWithDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

WorkbookOpener& opener() {
  static WorkbookOpener current = openWithDesktop;
  return current;
}

QString withWorkbookSuffix(const QString& path) {
  return path.endsWith(u".xlsx"_qs, Qt::CaseInsensitive) ? path : path + u".xlsx"_qs;
}

}  // namespace

WorkbookOpener setWorkbookOpener(WorkbookOpener replacement) {
  WorkbookOpener previous = opener();
  // An empty replacement restores the desktop opener, so opener() never holds an empty function.
  opener() = replacement ? std::move(replacement) : WorkbookOpener(openWithDesktop);
  return previous;
}

bool exportWorkbook(QWidget* parent, const QString& suggestedName,
                    const std::function<void(const QString& path)>& write) {
  return exportWorkbookCancellable(parent, suggestedName, [&](const QString& path) {
    write(path);
    return true;
  });
}

bool exportWorkbookCancellable(QWidget* parent, const QString& suggestedName,
                               const std::function<bool(const QString& path)>& write) {
  const QString chosen = Prompt::current().saveFile(parent, u"导出到Excel"_qs, suggestedName, u"Excel文件 (*.xlsx)"_qs);
  if (chosen.isEmpty()) return false;
  const QString path = withWorkbookSuffix(chosen);
  bool written = false;
  // Stops both when write threw (the error is already shown) and when it returned false for a
  // cancel; no open is offered then.
  if (!showErrors(parent, [&] { written = write(path); }) || !written) return false;
  if (Prompt::current().confirm(parent, u"导出完毕，是否用Excel打开？"_qs) && !opener()(path))
    Prompt::current().warning(parent, u"本机没有可以打开该工作簿的程序，文件已保存在：%1"_qs.arg(path));
  return true;
}

}  // namespace hc
