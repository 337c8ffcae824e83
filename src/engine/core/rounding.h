#pragma once

#include <QtGlobal>

#include "platform/money/money.h"

namespace hc {

// Half-up rounding to a whole number as the system has always done it: the value
// truncated toward zero, plus one when the remaining fraction is at least one
// half. Positive halves round up (2.5 -> 3); negative values are truncated
// (-2.5 -> -2, -2.7 -> -2). Works on the exact value, so 1.005 x 100 = 100.5 -> 101.
qint64 sishe_wuru(const Exact& x);
inline qint64 sishe_wuru(Money x) { return sishe_wuru(Exact::of(x)); }

}  // namespace hc
