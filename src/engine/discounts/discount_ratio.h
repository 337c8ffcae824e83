#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

// A discount ratio (优惠比例) is a share of the fee: 0.03 means 3 %. Anything
// outside 0 to 1 would be a surcharge or a discount beyond the fee.
inline bool isDiscountRatio(Money ratio) { return ratio >= Money() && ratio <= Money::fromInteger(1); }

// The refusal of another ratio, naming the box by its caption.
inline QString discountRatioRefusal(const QString& caption) {
  return caption + QStringLiteral("必须是0到1之间的小数，例如输入0.03就是优惠3%");
}

}  // namespace hc
