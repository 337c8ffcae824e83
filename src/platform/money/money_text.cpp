/*
 * Reads and writes Money as text. parse() trims blanks and takes one sign, then parseMagnitude
 * builds the unsigned magnitude in a 128-bit integer. The sign is applied only afterwards, so the
 * range check can still admit the most negative qint64. fromText turns a refusal into a
 * ConversionError. toString and toFixed format through the wide helpers.
 */
#include "platform/money/money.h"

#include "platform/money/wide_decimal.h"

#include <limits>
#include <ostream>

namespace hc {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Digits with at most one point and at least one digit.
bool isPlainNumber(QStringView body) {
  bool seenPoint = false;
  bool seenDigit = false;
  for (QChar c : body) {
    if (c == u'.') {
      if (seenPoint) return false;
      seenPoint = true;
    } else if (isAsciiDigit(c)) {
      seenDigit = true;
    } else {
      return false;
    }
  }
  return seenDigit;
}

// The body of a typed amount once blanks and sign are gone: a plain number
// whose extra decimals are only zeros. Returns the magnitude in
// ten-thousandths, or nullopt with `fault` set; stops early once it cannot fit.
std::optional<wide::Int> parseMagnitude(QStringView body, MoneyTextFault& fault) {
  if (!isPlainNumber(body)) {
    fault = MoneyTextFault::NotANumber;
    return std::nullopt;
  }
  // One past the qint64 maximum, so the magnitude of the most negative raw value passes here;
  // parse() settles the sign later.
  constexpr wide::Int limit = wide::Int(std::numeric_limits<qint64>::max()) + 1;
  wide::Int whole = 0;
  wide::Int fraction = 0;
  int fractionDigits = 0;
  bool seenPoint = false;
  for (QChar c : body) {
    if (c == u'.') {
      seenPoint = true;
      continue;
    }
    const int digit = c.unicode() - u'0';
    if (!seenPoint) {
      whole = whole * 10 + digit;
      // Checked after every whole digit, so the 128-bit value cannot overflow however long the
      // text is.
      if (whole * Money::kUnit > limit) {
        fault = MoneyTextFault::OutOfRange;
        return std::nullopt;
      }
    } else if (fractionDigits < Money::kDecimals) {
      fraction = fraction * 10 + digit;
      ++fractionDigits;
    } else if (digit != 0) {
      fault = MoneyTextFault::TooManyDecimals;  // a fifth decimal that matters
      return std::nullopt;
    }
  }
  // Short fractions are scaled up: 12.5 gives whole 12 and fraction 5 with one digit, so 120000 +
  // 5·10^3 = 125000.
  return whole * Money::kUnit + fraction * wide::powerOfTen(Money::kDecimals - fractionDigits);
}

}  // namespace

ConversionError::ConversionError(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

std::optional<Money> Money::parse(QStringView text) { return parse(text, nullptr); }

std::optional<Money> Money::parse(QStringView text, MoneyTextFault* fault) {
  MoneyTextFault found = MoneyTextFault::NotANumber;
  const auto refuse = [&] {
    if (fault) *fault = found;
    return std::nullopt;
  };
  QStringView body = text.trimmed();
  bool negative = false;
  if (!body.isEmpty() && (body.front() == u'-' || body.front() == u'+')) {
    negative = body.front() == u'-';
    body = body.mid(1);
  }
  const std::optional<wide::Int> magnitude = parseMagnitude(body, found);
  if (!magnitude) return refuse();
  const wide::Int value = negative ? -*magnitude : *magnitude;
  // A magnitude of exactly 2^63, as from 922337203685477.5808, fits only when negative; the
  // positive one is refused as OutOfRange.
  if (value < std::numeric_limits<qint64>::min() || value > std::numeric_limits<qint64>::max()) {
    found = MoneyTextFault::OutOfRange;
    return refuse();
  }
  return fromRaw(static_cast<qint64>(value));
}

Money Money::fromText(QStringView text) {
  if (std::optional<Money> money = parse(text)) return *money;
  throw ConversionError(QStringLiteral("“%1”不是有效的金额").arg(text));
}

QString Money::toString() const { return wide::formatScaled(raw_, kDecimals, true); }

QString Money::toFixed(int decimals) const {
  wide::checkDecimals(decimals);
  // Rounds before formatting: raw 26750 (2.675) at 2 places becomes 268, half away from zero.
  const wide::Int kept = wide::rescale(raw_, kDecimals, decimals, RoundMode::HalfAwayFromZero);
  return wide::formatScaled(kept, decimals, false);
}

std::ostream& operator<<(std::ostream& out, Money m) { return out << m.toString().toStdString(); }

std::ostream& operator<<(std::ostream& out, const Exact& e) {
  return out << e.toString().toStdString();
}

}  // namespace hc
