#include "platform/money/money.h"

#include "platform/money/wide_decimal.h"

#include <algorithm>
#include <stdexcept>

namespace hc {

namespace {

// Drops trailing zeros while the scale is beyond what 128 bits can divide by;
// throws when the value really needs more decimals.
Exact withinMaxScale(wide::Int numerator, int scale) {
  if (numerator == 0) return Exact(0, std::min(scale, Exact::kMaxScale));
  while (scale > Exact::kMaxScale && numerator % 10 == 0) {
    numerator /= 10;
    --scale;
  }
  if (scale > Exact::kMaxScale) throw std::overflow_error("too many decimals");
  return Exact(numerator, scale);
}

}  // namespace

Exact::Exact(Int numerator, int scale) : numerator_(numerator), scale_(scale) {
  if (scale < 0 || scale > kMaxScale) throw std::invalid_argument("scale out of range");
}

Exact Exact::operator*(Money m) const {
  return withinMaxScale(wide::checkedMultiply(numerator_, m.raw()), scale_ + Money::kDecimals);
}

Exact Exact::dividedByPowerOfTen(int n) const {
  if (n < 0) throw std::invalid_argument("negative power of ten");
  return withinMaxScale(numerator_, scale_ + n);
}

Money Exact::rounded(int decimals, RoundMode mode) const {
  wide::checkDecimals(decimals);
  const Int kept = wide::rescale(numerator_, scale_, decimals, mode);
  return Money::fromRaw(wide::toRaw(wide::rescale(kept, decimals, Money::kDecimals, mode)));
}

bool Exact::fractionAtLeastHalf() const {
  if (numerator_ <= 0) return false;
  const Int one = wide::powerOfTen(scale_);
  const Int fraction = numerator_ % one;
  return fraction >= one - fraction;
}

QString Exact::toString() const { return wide::formatScaled(numerator_, scale_, true); }

std::strong_ordering operator<=>(const Exact& a, const Exact& b) {
  if (a.scale() == b.scale()) return a.numerator() <=> b.numerator();
  // Bring the coarser value to the finer scale. If that overflows, its
  // magnitude exceeds anything the other numerator can hold, so its sign
  // decides.
  const bool aCoarser = a.scale() < b.scale();
  const Exact& coarse = aCoarser ? a : b;
  const Exact& fine = aCoarser ? b : a;
  Exact::Int aligned;
  std::strong_ordering coarseVersusFine = std::strong_ordering::equal;
  if (__builtin_mul_overflow(coarse.numerator(), wide::powerOfTen(fine.scale() - coarse.scale()),
                             &aligned))
    coarseVersusFine = coarse.numerator() < 0 ? std::strong_ordering::less
                                              : std::strong_ordering::greater;
  else
    coarseVersusFine = aligned <=> fine.numerator();
  if (aCoarser) return coarseVersusFine;
  return 0 <=> coarseVersusFine;
}

}  // namespace hc
