#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <string>

#include "platform/workbook/sheet_text.h"

namespace hc::test {

// The parts of a hand-made .xlsx by part name, so a test can show one detail
// of the format that no fixture has.
using XlsxParts = QMap<QString, QByteArray>;

// One sheet holding `sheetData` (the children of <sheetData>), with shared
// strings and these cell formats (s index): 0 General, 1 built-in date 14,
// 2 custom "yyyy年m月d日", 3 custom "h:mm", 4 built-in "0.00". Shared string
// 0 is "共享", 1 a rich text "幸福小区 1号楼" in three runs with a phonetic
// hint, 2 "行一_x000D_行二".
XlsxParts basicXlsxParts(const QByteArray& sheetData);

// Wraps cells in the worksheet element around them.
QByteArray worksheetXml(const QByteArray& sheetData, const char* prefix = "");

void writeZip(const QString& path, const XlsxParts& parts);

// The sheet's rows as "a|b|c" lines, so a failing test shows the whole sheet.
std::string gridText(const SheetText& sheet);

}  // namespace hc::test
