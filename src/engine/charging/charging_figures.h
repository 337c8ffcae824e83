#pragma once

#include "platform/money/money.h"

namespace hc {

// The figures the charging window derives from what it shows, so the window
// itself only reads and writes its boxes.

// 实际应收: fee less discount, plus late fee, less reduction.
Money amountDue(Money feeAmount, Money discount, Money lateFee, Money reduction);

// What a typed amount would leave and hand back before it is taken.
struct PaymentPreview {
  Money arrearsAfter;  // 付款后欠费金额: what is still owed, never below 0
  Money change;        // 找零: typed less owed, 0 while paying less than owed
};
PaymentPreview previewPayment(Money arrears, Money typed);

}  // namespace hc
