/*
 * Checks for whole fen by truncating to two decimals and comparing, and words the refusal.
 */
#include "engine/charging/counter_amounts.h"

namespace hc {

bool isCounterAmount(Money amount) { return amount.rounded(2, RoundMode::TowardZero) == amount; }

QString counterAmountRefusal(const QString& caption, Money amount) {
  return u"%1“%2”最多只能有两位小数（精确到分）"_qs.arg(caption, amount.toString());
}

}  // namespace hc
