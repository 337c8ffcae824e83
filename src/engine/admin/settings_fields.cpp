/*
 * Turns the text typed into a settings field into Money, refusing non-numbers, too many decimals,
 * values out of range and negatives. Only the first refusal is kept, so a page can read every
 * field before it decides.
 */
#include "engine/admin/settings_fields.h"

namespace hc {

Money SettingsFields::amount(const QString& text, const QString& name, EmptyText empty) {
  if (empty == EmptyText::IsZero && text.trimmed().isEmpty()) return Money();
  // Starts as NotANumber, so a parse failure that sets no fault still gets a message.
  MoneyTextFault fault = MoneyTextFault::NotANumber;
  const std::optional<Money> value = Money::parse(text, &fault);
  QString why;
  if (!value) {
    switch (fault) {
      case MoneyTextFault::NotANumber: why = name + u"必须是数字"_qs; break;
      case MoneyTextFault::TooManyDecimals: why = name + u"最多保留四位小数"_qs; break;
      case MoneyTextFault::OutOfRange: why = name + u"的数值过大"_qs; break;
    }
  } else if (*value < Money()) {
    // Rates, prices and ratios below zero would turn fees into refunds.
    why = name + u"不能为负数"_qs;
  }
  if (why.isEmpty()) return *value;
  // Later refusals are dropped, so the message names the first bad field that was read.
  if (refusal_.isEmpty()) refusal_ = why;
  return Money();
}

}  // namespace hc
