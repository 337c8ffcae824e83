#pragma once

#include <QString>
#include <QStringView>

namespace hc {

// How a number cell is shown as text, decided by its number format.
enum class NumberFormatKind {
  Number,  // plain number text
  Date,    // a calendar date, with the time of day when it has one
  Time,    // a time of day only
};

// Classifies a number format by its id and, for custom ids, its format code.
// A code is a date when it holds y, m or d outside quotes, brackets and
// escapes; with h or s and no y or d it is a time. Built-in ids follow the
// spreadsheet's own table, including the Chinese-locale date ids.
NumberFormatKind classifyNumberFormat(int formatId, QStringView formatCode);

// A General number as the spreadsheet shows it: plain digits, no exponent, at
// most 15 significant digits ("0.3" for 0.1+0.2, "0.00001" for 1E-5).
QString generalNumberText(double value);

// A date serial in the given kind: "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" when the
// time of day is not midnight, "hh:mm:ss" for a Time below one day. A serial
// that is no valid date reads as its plain number.
QString serialDateText(double serial, NumberFormatKind kind, bool date1904);

// Trims blanks, control characters and the ideographic space from both ends,
// as every cell read is trimmed.
QString trimCellText(QStringView text);
// The same for a string of one's own: kept as it is when nothing is trimmed.
QString trimCellText(QString&& text);

}  // namespace hc
