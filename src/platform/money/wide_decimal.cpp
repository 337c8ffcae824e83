/*
 * Helpers for the 128-bit decimal arithmetic, where a value is an integer numerator scaled by a
 * power of ten. rescale combines powerOfTen, checkedMultiply and divideRounded to move a value
 * from one count of decimals to another. toRaw narrows the result to a 64-bit raw count, and
 * formatScaled turns a scaled numerator into text. Each failure throws a standard exception
 * instead of returning a wrapped or cut-down value.
 */
#include "platform/money/wide_decimal.h"

#include <limits>
#include <stdexcept>
#include <string>

namespace hc::wide {

Int powerOfTen(int n) {
  // Any n outside 0..Exact::kMaxScale is refused before the loop, so a negative exponent never
  // reaches the multiplication.
  if (n < 0 || n > Exact::kMaxScale)
    throw std::invalid_argument("power of ten out of range");
  Int result = 1;
  for (int i = 0; i < n; ++i) result *= 10;
  return result;
}

Int checkedMultiply(Int a, Int b) {
  Int product;
  if (__builtin_mul_overflow(a, b, &product))
    throw std::overflow_error("decimal product out of range");
  return product;
}

Int divideRounded(Int n, Int d, RoundMode mode) {
  if (d == 0) throw std::domain_error("division by zero");
  Int quotient = n / d;  // C++ truncates toward zero
  const Int remainder = n % d;
  // TowardZero keeps the truncated quotient, and an exact division needs no rounding; any other
  // mode falls through to round half away from zero.
  if (mode == RoundMode::TowardZero || remainder == 0) return quotient;
  // Half or more of the divisor left over: compare |r| with |d| − |r|, since
  // 2|r| could overflow. Unsigned, so |d| of the minimum Int is exact too.
  const UInt absRemainder = remainder < 0 ? UInt(0) - UInt(remainder) : UInt(remainder);
  const UInt absDivisor = d < 0 ? UInt(0) - UInt(d) : UInt(d);
  // Example: n = -7, d = 2 gives quotient -3 and remainder -1; |r| = 1 >= 2 - 1 and the signs
  // differ, so the result moves away from zero to -4.
  if (absRemainder >= absDivisor - absRemainder)
    quotient += ((n < 0) != (d < 0)) ? -1 : 1;
  return quotient;
}

Int rescale(Int n, int from, int to, RoundMode mode) {
  // Example: n = 12345, from = 4, to = 2 divides by 100, giving quotient 123 and remainder 45; 45
  // < 100 - 45, so 123. Adding decimals multiplies instead, which can overflow but never rounds.
  if (to >= from) return checkedMultiply(n, powerOfTen(to - from));
  return divideRounded(n, powerOfTen(from - to), mode);
}

qint64 toRaw(Int value) {
  if (value < std::numeric_limits<qint64>::min() || value > std::numeric_limits<qint64>::max())
    throw std::overflow_error("amount out of range");
  return static_cast<qint64>(value);
}

void checkDecimals(int decimals) {
  if (decimals < 0 || decimals > Money::kDecimals)
    throw std::invalid_argument("decimals must be 0..4");
}

QString formatScaled(Int n, int decimals, bool trimZeros) {
  UInt magnitude = n < 0 ? UInt(0) - UInt(n) : UInt(n);
  std::string digits;
  do {
    digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude != 0);
  // Leading zeros keep at least one digit before the point: n = 5 with decimals = 2 gives "005",
  // so whole is "0" and fraction "05".
  if (int(digits.size()) <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');

  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);
  if (trimZeros) {
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  }
  // The sign comes from n itself, so a zero value never gets a minus.
  std::string text = n < 0 ? "-" + whole : whole;
  if (!fraction.empty()) text += "." + fraction;
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

}  // namespace hc::wide
