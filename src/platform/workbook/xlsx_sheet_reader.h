#pragma once

#include <QString>

#include "platform/workbook/sheet_text.h"

namespace hc {

// The active sheet of an .xlsx file as trimmed cell texts. Formulas read as
// their cached values. Throws WorkbookError when the file is damaged.
SheetText readXlsxActiveSheet(const QString& path);

}  // namespace hc
