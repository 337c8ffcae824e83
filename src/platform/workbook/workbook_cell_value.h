#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/column_kind.h"

namespace hc {

// What a column of an exported workbook holds.
enum class WorkbookCellKind {
  Text,    // every value written as text: "000123" and "=SUM(A1)" stay as typed
  Number,  // numeric values (and text that reads as a number) written as numbers
  Money,   // hc::Money, or integers holding ten-thousandths as stored; as numbers
  Date,    // QDate / QDateTime written as text yyyy-mm-dd [hh:mm:ss]
};

// How a stored column is exported: money and counts as numbers, dates and text
// as the text they are stored as (a card number "007" stays "007").
WorkbookCellKind workbookCellKind(ColumnKind kind);

// A value ready for a cell: nothing, text, or a number.
struct WorkbookCellValue {
  enum class Type { Empty, Text, Number };
  Type type = Type::Empty;
  QString text;
  double number = 0;
};

// Turns a caller's value into what its column writes. A value that cannot be
// the column's number (a name in a money column) is written as text rather
// than lost; null values and empty text leave the cell empty.
WorkbookCellValue workbookCellValue(const QVariant& value, WorkbookCellKind kind);

}  // namespace hc
