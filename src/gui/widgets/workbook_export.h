#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace hc {

// The export of every window: asks where to save (an .xlsx name is completed),
// lets `write` write the workbook there, then offers to open it with the
// desktop's spreadsheet application. Returns false when the clerk cancelled or
// writing failed (the error is shown).
bool exportWorkbook(QWidget* parent, const QString& suggestedName,
                    const std::function<void(const QString& path)>& write);

// The same for long exports the clerk may stop: `write` returns false when he
// cancelled, and nothing more is asked then.
bool exportWorkbookCancellable(QWidget* parent, const QString& suggestedName,
                               const std::function<bool(const QString& path)>& write);

// Opens a written workbook; true when an application took it. The default asks
// the desktop; tests install their own. Returns the one it replaces.
using WorkbookOpener = std::function<bool(const QString& path)>;
WorkbookOpener setWorkbookOpener(WorkbookOpener opener);

}  // namespace hc
