#pragma once

#include <QString>
#include <QVariant>

#include <optional>

#include "platform/db/column_kind.h"

namespace hc {

// How a grid shows one stored value: money in plain form from its raw
// ten-thousandths, dates as ISO text, flags as "是"/"否", NULL as empty.
QString gridCellText(const QVariant& value, ColumnKind kind);

// The whole number a Key, Integer, Money (raw ten-thousandths) or Flag value
// holds, for sorting and sums; nullopt for NULL or a value that is no number.
std::optional<qint64> gridCellNumber(const QVariant& value, ColumnKind kind);

bool isNumericKind(ColumnKind kind);

// Amounts and counts line up on the right, everything else on the left.
Qt::Alignment gridCellAlignment(ColumnKind kind);

}  // namespace hc
