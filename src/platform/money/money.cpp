/*
 * Arithmetic on Money's raw ten-thousandths. Each sum, difference, negation and whole-unit
 * conversion checks for 64-bit overflow and throws std::overflow_error. Rounding and division go
 * through Exact's 128-bit numerator before returning to Money.
 */
#include "platform/money/money.h"

#include "platform/money/wide_decimal.h"

#include <stdexcept>

namespace hc {

namespace {

qint64 checkedAdd(qint64 a, qint64 b) {
  qint64 sum;
  if (__builtin_add_overflow(a, b, &sum)) throw std::overflow_error("amount out of range");
  return sum;
}

qint64 checkedSubtract(qint64 a, qint64 b) {
  qint64 difference;
  if (__builtin_sub_overflow(a, b, &difference))
    throw std::overflow_error("amount out of range");
  return difference;
}

}  // namespace

Money Money::fromInteger(qint64 units) {
  qint64 raw;
  if (__builtin_mul_overflow(units, kUnit, &raw)) throw std::overflow_error("amount out of range");
  return Money(raw);
}

// For the most negative amount this throws, through operator-.
Money Money::abs() const { return raw_ < 0 ? -*this : *this; }

Money Money::rounded(int decimals, RoundMode mode) const {
  return Exact::of(*this).rounded(decimals, mode);
}

Money Money::quotient(Money a, Money b, int decimals, RoundMode mode) {
  return quotient(Exact::of(a), b, decimals, mode);
}

Money Money::quotient(const Exact& a, Money b, int decimals, RoundMode mode) {
  wide::checkDecimals(decimals);
  if (b.isZero()) throw std::domain_error("division by zero");
  // (n / 10^s) ÷ (raw / 10^4) at `decimals` places is n·10^(4+d−s) ÷ raw;
  // a negative exponent moves to the divisor so nothing is lost.
  const int exponent = kDecimals + decimals - a.scale();
  wide::Int dividend = a.numerator();
  wide::Int divisor = b.raw();
  // Example, 7 ÷ 2 to 2 places: a is 70000 at scale 4, so the exponent is 4+2−4 = 2. Then 7000000
  // ÷ 20000 = 350, which is 3.50 at two places and is rescaled to raw 35000.
  if (exponent >= 0)
    dividend = wide::checkedMultiply(dividend, wide::powerOfTen(exponent));
  else
    divisor = wide::checkedMultiply(divisor, wide::powerOfTen(-exponent));
  const wide::Int result = wide::divideRounded(dividend, divisor, mode);
  return fromRaw(wide::toRaw(wide::rescale(result, decimals, kDecimals, mode)));
}

// 0 − raw fails only for the most negative raw, whose negation has no 64-bit value.
Money Money::operator-() const { return Money(checkedSubtract(0, raw_)); }

Money& Money::operator+=(Money other) {
  raw_ = checkedAdd(raw_, other.raw_);
  return *this;
}

Money& Money::operator-=(Money other) {
  raw_ = checkedSubtract(raw_, other.raw_);
  return *this;
}

}  // namespace hc
