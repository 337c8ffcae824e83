#pragma once

#include <QStringView>
#include <optional>

#include "platform/money/money.h"

namespace hc {

// Reads an amount as Money::parse does, but decimals beyond the fourth are
// rounded half away from zero instead of refused (a value read from a
// workbook: 35.123456789 -> 35.1235, -2.00005 -> -2.0001). `rounded` says
// whether a non-zero digit was dropped; `fault` why a text was refused.
std::optional<Money> parseRoundedHalfAway(QStringView text, bool* rounded, MoneyTextFault* fault = nullptr);

}  // namespace hc
