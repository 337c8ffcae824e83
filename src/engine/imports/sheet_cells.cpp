#include <QDate>
#include <QRegularExpression>

#include "engine/imports/staged_import.h"
#include "platform/db/iso_date.h"
#include "platform/money/money.h"

namespace hc {

QString sheetDate(const QString& text) {
  // Year, month and day in this order with one kind of separator; a time of
  // day after the date (a date cell holding one) is dropped.
  static const QRegularExpression form(
      u"^(\\d{4})(?:([-/.])(\\d{1,2})\\2(\\d{1,2})|年(\\d{1,2})月(\\d{1,2})日?)(?:[ T]\\d{1,2}:\\d{2}(?::\\d{2})?)?$"_qs);
  const QRegularExpressionMatch m = form.match(text.trimmed());
  if (!m.hasMatch()) return {};
  const bool chinese = m.captured(2).isEmpty();
  const QDate date(m.captured(1).toInt(), m.captured(chinese ? 5 : 3).toInt(), m.captured(chinese ? 6 : 4).toInt());
  return date.isValid() ? isoDate(date) : QString();
}

CellValue convertCell(const StagedColumn& column, const QString& text) {
  // Only a refused cell needs its name and text spelled out.
  const auto named = [&] { return u"%1“%2”"_qs.arg(column.column, text); };
  switch (column.kind) {
    case CellKind::Text:
      return {text, {}};
    case CellKind::Money: {
      if (text.isEmpty()) return {Money().toVariant(), {}};
      const std::optional<Money> m = Money::parse(text);
      if (!m) return {QVariant(), named() + u"不是金额"_qs};
      return {m->toVariant(), {}};
    }
    case CellKind::PositiveMoney: {
      const std::optional<Money> m = Money::parse(text);
      if (!m || *m <= Money()) return {QVariant(), named() + u"不是大于0的金额"_qs};
      return {m->toVariant(), {}};
    }
    case CellKind::Date: {
      const QString iso = sheetDate(text);
      if (iso.isEmpty()) return {QVariant(), named() + u"不是日期"_qs};
      return {iso, {}};
    }
  }
  return {text, {}};
}

}  // namespace hc
