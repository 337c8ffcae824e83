/*
 * Converts a caller's QVariant into an empty, text or number cell, according to the column's kind.
 * Number columns take integers, floats and money directly, and otherwise try the value's text as a
 * C-locale number. Money columns read integers as raw amounts and parse text as money. Text and
 * date columns write the value's plain text. Anything that fails to convert stays as its text,
 * while empty text or a null value gives an empty cell.
 */
#include "platform/workbook/workbook_cell_value.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "platform/money/money.h"
#include "platform/workbook/cell_text.h"

namespace hc {

namespace {

bool isInteger(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

bool isFloating(const QVariant& value) {
  return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isMoney(const QVariant& value) { return value.metaType() == QMetaType::fromType<Money>(); }

// While the raw value fits a double exactly, one division rounds the amount
// once, to the same double its decimal text reads as, without the text.
double moneyNumber(Money money) {
  constexpr qint64 kExact = qint64(1) << 53;
  // 2^53 is where doubles stop holding every integer; past it, the amount is read from its decimal
  // text instead.
  if (money.raw() > -kExact && money.raw() < kExact) return money.toDouble();
  return money.toString().toDouble();
}

QString dateText(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate)
    return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
  const QDateTime moment = value.toDateTime();
  if (moment.time() == QTime(0, 0)) return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
  return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString plainText(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
    return dateText(value);
  if (isFloating(value)) return generalNumberText(value.toDouble());
  if (isMoney(value)) return value.value<Money>().toString();
  return value.toString();
}

WorkbookCellValue textCell(const QString& text) {
  // Empty text gives an Empty cell, so no converter ever writes an empty text cell.
  if (text.isEmpty()) return {};
  return {WorkbookCellValue::Type::Text, text, 0};
}

WorkbookCellValue numberCell(double number) {
  // Infinities and NaN cannot be cell numbers, so they are kept as their text.
  if (!std::isfinite(number)) return textCell(QString::number(number));
  return {WorkbookCellValue::Type::Number, {}, number};
}

WorkbookCellValue numberOrText(const QVariant& value) {
  if (isMoney(value)) return numberCell(moneyNumber(value.value<Money>()));
  if (isInteger(value) || isFloating(value)) return numberCell(value.toDouble());
  const QString text = plainText(value);
  bool ok = false;
  // Parsed in the C locale after trimming, so " 12.5 " becomes 12.5 whatever the system locale;
  // when parsing fails, the untrimmed text is kept.
  const double number = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? numberCell(number) : textCell(text);
}

WorkbookCellValue moneyOrText(const QVariant& value) {
  // An integer is the raw stored amount, not whole units: under the ten-thousandths rule, 12345
  // means 1.2345.
  if (isInteger(value)) return numberCell(moneyNumber(Money::fromRaw(value.toLongLong())));
  if (isMoney(value) || isFloating(value)) return numberOrText(value);
  const QString text = plainText(value);
  const std::optional<Money> money = Money::parse(text);
  return money ? numberCell(moneyNumber(*money)) : textCell(text);
}

}  // namespace

WorkbookCellKind workbookCellKind(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Money: return WorkbookCellKind::Money;
    case ColumnKind::Key:
    case ColumnKind::Integer:
    case ColumnKind::Flag: return WorkbookCellKind::Number;
    default: return WorkbookCellKind::Text;  // dates stay the ISO text they are stored as
  }
}

WorkbookCellValue workbookCellValue(const QVariant& value, WorkbookCellKind kind) {
  if (value.isNull()) return {};
  switch (kind) {
    case WorkbookCellKind::Number:
      return numberOrText(value);
    case WorkbookCellKind::Money:
      return moneyOrText(value);
    case WorkbookCellKind::Date:
    case WorkbookCellKind::Text:
      break;
  }
  return textCell(plainText(value));
}

}  // namespace hc
