#pragma once

#include <QString>
#include <QVariant>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <iosfwd>
#include <optional>
#include <stdexcept>

namespace hc {

// A typed or read text that is not an amount. message() is the Chinese text
// shown to the user; what() carries the same text in UTF-8.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(const QString& message);
  QString message() const { return message_; }

 private:
  QString message_;
};

// How digits beyond the kept decimals are dropped.
enum class RoundMode {
  HalfAwayFromZero,  // 2.675 -> 2.68, -2.675 -> -2.68
  TowardZero,        // truncation: 234.99 -> 234, -2.7 -> -2
};

class Exact;

// Why a text is not an amount, for messages that say what to correct.
enum class MoneyTextFault {
  NotANumber,       // blanks inside, letters, two points, no digit
  TooManyDecimals,  // a well-formed number with a non-zero fifth decimal
  OutOfRange,       // a well-formed number beyond the 64-bit range
};

// A fixed-point amount: a signed 64-bit count of ten-thousandths. Used for
// amounts, areas, standards, ratios and percentages alike; the database stores
// raw() in BIGINT columns. No double ever holds money.
class Money {
 public:
  static constexpr int kDecimals = 4;
  static constexpr qint64 kUnit = 10000;  // raw value of 1

  constexpr Money() = default;
  static constexpr Money fromRaw(qint64 raw) { return Money(raw); }
  // Whole units; throws std::overflow_error outside the range.
  static Money fromInteger(qint64 units);

  constexpr qint64 raw() const { return raw_; }
  // The value as a money column stores and binds it (ten-thousandths).
  QVariant toVariant() const { return QVariant::fromValue(raw_); }

  // Strict reading of a typed amount: optional blanks around, optional sign,
  // ASCII digits with at most one '.', at least one digit. Decimals beyond the
  // fourth must be zeros. Anything else, or a value out of range, is nullopt.
  static std::optional<Money> parse(QStringView text);
  // As parse(); when the text is refused and `fault` is given, says why.
  static std::optional<Money> parse(QStringView text, MoneyTextFault* fault);
  // As parse(), but throws ConversionError naming the text.
  static Money fromText(QStringView text);

  // Shortest plain form: 120, 37.5, -0.25, 0.0001 (no trailing zeros).
  QString toString() const;
  // Exactly `decimals` (0..4) decimals, dropped digits rounded half away from
  // zero: 2.675 -> "2.68", 120 -> "120.00".
  QString toFixed(int decimals) const;
  // Approximate value for display-only uses (charts, progress); never compute
  // or store money with it.
  double toDouble() const { return static_cast<double>(raw_) / kUnit; }

  bool isZero() const { return raw_ == 0; }
  Money abs() const;
  // Kept to `decimals` (0..4) places by `mode`.
  Money rounded(int decimals, RoundMode mode) const;

  // a ÷ b rounded to `decimals` (0..4) places; throws std::domain_error when
  // b is zero.
  static Money quotient(Money a, Money b, int decimals, RoundMode mode);
  static Money quotient(const Exact& a, Money b, int decimals, RoundMode mode);

  // Sums and differences throw std::overflow_error outside the range.
  Money operator-() const;
  Money& operator+=(Money other);
  Money& operator-=(Money other);
  friend Money operator+(Money a, Money b) { return a += b; }
  friend Money operator-(Money a, Money b) { return a -= b; }

  friend constexpr auto operator<=>(Money, Money) = default;

 private:
  constexpr explicit Money(qint64 raw) : raw_(raw) {}
  qint64 raw_ = 0;
};

// An exact decimal numerator / 10^scale, the value of a product of amounts
// before it is rounded back to Money. Products throw std::overflow_error when
// the 128-bit numerator would overflow, which needs values far beyond any
// real amount (three factors of a hundred million each still fit).
class Exact {
 public:
  __extension__ typedef __int128 Int;  // GCC/Clang built-in
  static constexpr int kMaxScale = 38;  // 10^38 is the largest power in Int

  Exact() = default;
  Exact(Int numerator, int scale);
  static Exact of(Money m) { return Exact(m.raw(), Money::kDecimals); }

  Int numerator() const { return numerator_; }
  int scale() const { return scale_; }

  Exact operator*(Money m) const;  // scale + 4
  // Exact division by 10^n, e.g. n = 2 for a percentage.
  Exact dividedByPowerOfTen(int n) const;

  // Kept to `decimals` (0..4) places by `mode`; throws std::overflow_error
  // when the result does not fit in Money.
  Money rounded(int decimals, RoundMode mode) const;
  // The whole part, the fraction dropped toward zero.
  Money integerPart() const { return rounded(0, RoundMode::TowardZero); }
  // Whether x − integerPart() ≥ 0.5. That fraction carries the sign of x, so
  // this is never true for a negative value (the half-up rule of sishe_wuru).
  bool fractionAtLeastHalf() const;

  QString toString() const;  // shortest plain form, for messages and tests

  friend std::strong_ordering operator<=>(const Exact& a, const Exact& b);
  friend bool operator==(const Exact& a, const Exact& b) {
    return (a <=> b) == 0;
  }

 private:
  Int numerator_ = 0;
  int scale_ = 0;
};

inline Exact operator*(Money a, Money b) { return Exact::of(a) * b; }
inline Exact operator*(Money a, const Exact& b) { return b * a; }

// For test output and diagnostics.
std::ostream& operator<<(std::ostream& out, Money m);
std::ostream& operator<<(std::ostream& out, const Exact& e);

}  // namespace hc
