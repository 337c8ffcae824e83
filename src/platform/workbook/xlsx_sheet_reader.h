#pragma once

#include <QString>

#include "platform/workbook/sheet_text.h"

namespace hc {

// The active sheet of an .xlsx file as trimmed cell texts, of its first
// `keptColumns` columns (0: all). Formulas read as their cached values.
// Throws WorkbookError when the file is damaged.
SheetText readXlsxActiveSheet(const QString& path, int keptColumns = 0);

}  // namespace hc
