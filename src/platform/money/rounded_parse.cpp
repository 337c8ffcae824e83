#include "platform/money/rounded_parse.h"

#include <stdexcept>

namespace hc {

std::optional<Money> parseRoundedHalfAway(QStringView text, bool* rounded, MoneyTextFault* fault) {
  *rounded = false;
  const QStringView body = text.trimmed();
  const qsizetype point = body.indexOf(u'.');
  const qsizetype kept = point + 1 + Money::kDecimals;
  if (point < 0 || body.size() <= kept) return Money::parse(body, fault);
  const QStringView dropped = body.mid(kept);
  for (QChar c : dropped)
    if (c < u'0' || c > u'9') return Money::parse(body, fault);  // says what is wrong with it
  std::optional<Money> value = Money::parse(body.left(kept), fault);
  if (!value) return value;
  bool lost = false;
  for (QChar c : dropped)
    if (c != u'0') lost = true;
  // The first dropped digit decides: 5 or more is at least half a unit.
  if (dropped.front() >= u'5') {
    const bool negative = body.startsWith(u'-');
    try {
      *value += Money::fromRaw(negative ? -1 : 1);
    } catch (const std::overflow_error&) {
      if (fault) *fault = MoneyTextFault::OutOfRange;
      return std::nullopt;
    }
  }
  *rounded = lost;
  return value;
}

}  // namespace hc
