#pragma once

#include "platform/money/money.h"

// 128-bit decimal arithmetic behind Money and Exact: a value is an integer
// numerator together with a count of decimals.
namespace hc::wide {

using Int = Exact::Int;
__extension__ typedef unsigned __int128 UInt;

// 10^n for n in 0..Exact::kMaxScale.
Int powerOfTen(int n);

// a * b; throws std::overflow_error instead of wrapping.
Int checkedMultiply(Int a, Int b);

// n ÷ d rounded to a whole number by `mode`; d must not be zero.
Int divideRounded(Int n, Int d, RoundMode mode);

// The value n / 10^from expressed with `to` decimals: fewer decimals round by
// `mode`, more are exact (and checked for overflow).
Int rescale(Int n, int from, int to, RoundMode mode);

// A value with Money's four decimals as a raw count; throws
// std::overflow_error when it does not fit in 64 bits.
qint64 toRaw(Int value);

// Throws std::invalid_argument unless 0 <= decimals <= Money::kDecimals.
void checkDecimals(int decimals);

// n / 10^decimals as plain text; `trimZeros` drops trailing decimal zeros
// (and the point when none are left). Never "-0".
QString formatScaled(Int n, int decimals, bool trimZeros);

}  // namespace hc::wide
