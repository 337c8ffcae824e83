#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace hc {

// The markup of a one-sheet .xlsx package as the workbook writer produces it:
// cells hold inline strings or numbers, so there is no shared-string table.
namespace xlsx_markup {

// The fixed parts, by part name, in the order they are packed.
struct Part {
  QString name;
  QByteArray bytes;
};
QList<Part> packageParts(const QString& sheetName);

constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";

// A column width set on the sheet, 0-based.
struct ColumnWidth {
  int column;
  double width;  // in characters
};
// Everything of the sheet before its first row, and after its last.
QByteArray sheetHead(const QList<ColumnWidth>& widths);
QByteArray sheetTail();

// "A", "Z", "AA" … for a 0-based column.
QByteArray columnLetters(int column);

// Appends text as an XML text node: markup characters as entities, and the
// characters XML cannot hold (and an underscore that would read as the start
// of such an escape) as _xHHHH_, which spreadsheet programs decode.
void appendText(QByteArray& out, QStringView text);
// Whether a text needs xml:space="preserve" to keep its outer blanks.
bool hasOuterBlanks(QStringView text);

}  // namespace xlsx_markup
}  // namespace hc
