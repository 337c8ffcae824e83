#pragma once

#include <QString>
#include <optional>

#include "platform/money/money.h"

class QLineEdit;

namespace hc {

// The amount typed in `box`. When it is empty or not an amount, `refusal`
// says so naming the box by its caption, and the result is nullopt.
std::optional<Money> readAmountBox(const QLineEdit* box, const QString& caption, QString* refusal);

// The style of the charging windows' boxes: a read-only box is disabled and
// grey (RGB 219,219,219) with its text kept black, so it stays readable.
QString chargingBoxStyle();

}  // namespace hc
