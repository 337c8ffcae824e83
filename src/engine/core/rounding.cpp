/*
 * Takes the raw integer part over Money::kUnit, plus one for a fraction of at least half.
 */
#include "engine/core/rounding.h"

namespace hc {

qint64 sishe_wuru(const Exact& x) {
  const qint64 whole = x.integerPart().raw() / Money::kUnit;
  return x.fractionAtLeastHalf() ? whole + 1 : whole;
}

}  // namespace hc
