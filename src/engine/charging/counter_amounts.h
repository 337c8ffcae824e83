#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

// Money handed over at the counter has whole fen at most: a typed amount with
// a third or fourth decimal would be recorded but could never be paid or
// printed as such.
bool isCounterAmount(Money amount);

// The refusal of an amount with more decimals, naming the box by its caption.
QString counterAmountRefusal(const QString& caption, Money amount);

}  // namespace hc
