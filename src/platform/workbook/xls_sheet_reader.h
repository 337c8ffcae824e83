#pragma once

#include <QString>

#include "platform/workbook/sheet_text.h"

namespace hc {

// The active sheet of an .xls file (BIFF8; older versions read their first
// sheet and no formula results) as trimmed cell texts. Throws WorkbookError.
SheetText readXlsActiveSheet(const QString& path, int keptColumns = 0);

}  // namespace hc
