#pragma once

#include <QByteArray>
#include <QString>

namespace hc {

// Checks the records of an .xls Workbook stream that decide how much memory
// freexl takes, before freexl sees them: each sheet's range record (freexl
// allocates its whole grid), the size the shared string table claims, and
// the place of every cell within the format's 65,536 rows × 256 columns.
// Throws WorkbookError naming `path`: too large when the sheet's cells
// really span a grid beyond the bounds, damaged when a record lies.
void checkBiffRecords(const QByteArray& stream, const QString& path);

}  // namespace hc
