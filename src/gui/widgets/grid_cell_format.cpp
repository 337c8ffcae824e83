/*
 * Turns stored grid values into display text, sort numbers and alignment by column kind. Key,
 * Integer, Money and Flag count as numeric; flags read either the yes/no words or any whole
 * number, money is formatted from its raw integer, and dates become ISO text. NULL gives empty
 * text and no number.
 */
#include "gui/widgets/grid_cell_format.h"

#include <QDate>
#include <QDateTime>

#include "platform/money/money.h"

namespace hc {

namespace {

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");

// Drivers may hand back typed dates; stored ones are ISO text already.
QString isoText(const QVariant& value, ColumnKind kind) {
  if (value.typeId() == QMetaType::QDate) return value.toDate().toString(Qt::ISODate);
  // A typed date-time in a Date column keeps only its date part.
  if (value.typeId() == QMetaType::QDateTime) {
    const QDateTime time = value.toDateTime();
    return kind == ColumnKind::Date ? time.date().toString(Qt::ISODate)
                                    : time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  }
  return value.toString();
}

std::optional<qint64> flagNumber(const QVariant& value) {
  // The yes/no words map back to 1 and 0, so a flag already stored as its shown text still gives a
  // number.
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text == kYes) return 1;
    if (text == kNo) return 0;
  }
  bool ok = false;
  const qint64 number = value.toLongLong(&ok);
  // Any nonzero number counts as yes: "2" gives 1, "0" gives 0; text that is no number gives
  // nullopt.
  return ok ? std::optional<qint64>(number != 0) : std::nullopt;
}

}  // namespace

bool isNumericKind(ColumnKind kind) {
  return kind == ColumnKind::Key || kind == ColumnKind::Integer || kind == ColumnKind::Money ||
         kind == ColumnKind::Flag;
}

Qt::Alignment gridCellAlignment(ColumnKind kind) {
  // Flags are numeric for sorting but stay left-aligned like text.
  const bool right = isNumericKind(kind) && kind != ColumnKind::Flag;
  return (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

std::optional<qint64> gridCellNumber(const QVariant& value, ColumnKind kind) {
  if (value.isNull() || !isNumericKind(kind)) return std::nullopt;
  if (kind == ColumnKind::Flag) return flagNumber(value);
  bool ok = false;
  const qint64 number = value.toLongLong(&ok);
  return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString gridCellText(const QVariant& value, ColumnKind kind) {
  if (value.isNull()) return QString();
  switch (kind) {
    case ColumnKind::Money: {
      const std::optional<qint64> raw = gridCellNumber(value, kind);
      // A money value that is no whole number is shown as stored rather than dropped.
      return raw ? Money::fromRaw(*raw).toString() : value.toString();
    }
    case ColumnKind::Flag: {
      const std::optional<qint64> flag = flagNumber(value);
      return flag ? (*flag ? kYes : kNo) : value.toString();
    }
    case ColumnKind::Date:
    case ColumnKind::DateTime:
      return isoText(value, kind);
    case ColumnKind::Key:
    case ColumnKind::Integer:
    case ColumnKind::Text:
      break;
  }
  // Keys, integers and text fall through to the value's own text.
  return value.toString();
}

}  // namespace hc
