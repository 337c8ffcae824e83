/*
 * Pins down Money, a fixed-point amount stored as a qint64 count of ten-thousandths (raw 120000 is
 * 12), and Exact, which keeps every decimal of a product until it is rounded. Cases are built from
 * text through m(), which throws on bad input, so each case reads as its amount; parse() is the
 * non-throwing counterpart. The groups cover parsing and rejection, toString and toFixed, checked
 * arithmetic that throws std::overflow_error, rounding of Exact by decimals and RoundMode,
 * Money::quotient, and parseRoundedHalfAway, which rounds past four decimals and reports whether
 * it did.
 */
#include "platform/money/money.h"
#include "platform/money/rounded_parse.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace hc {
namespace {

// These are the two ends of the raw range, 922337203685477.5807 and -922337203685477.5808, used to
// probe overflow and the edges of parsing.
constexpr Money kMax = Money::fromRaw(std::numeric_limits<qint64>::max());
constexpr Money kMin = Money::fromRaw(std::numeric_limits<qint64>::min());
constexpr auto HalfAway = RoundMode::HalfAwayFromZero;
constexpr auto Truncate = RoundMode::TowardZero;

// Test values are written as text so each case reads as the amount it means.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// The engine's half-up rule: positive halves round up, negatives truncate.
Money sisheWuru(const Exact& x) {
  // integerPart cuts toward zero and fractionAtLeastHalf is false for negatives. For -2.5 that
  // gives a whole part of -2 with no step up, so -2; for 2.5 it gives 2 plus 1, so 3.
  const Money whole = x.integerPart();
  return x.fractionAtLeastHalf() ? whole + Money::fromInteger(1) : whole;
}

// --- reading typed amounts -------------------------------------------------

TEST(MoneyParse, AcceptsPlainDecimalsWithSignAndBlanks) {
  struct Case {
    const char* text;
    // This is the expected value in ten-thousandths, so "-3.5" is -35000.
    qint64 raw;
  };
  // The accepted forms include an optional sign, a bare leading or trailing point, blanks
  // including U+3000, zero decimals past the fourth, and both qint64 ends reached exactly.
  const std::vector<Case> cases = {
      {"12", 120000},
      {"-3.5", -35000},
      {"+7", 70000},
      {".5", 5000},
      {"5.", 50000},
      {"0.0001", 1},
      {"-0", 0},
      {"007.25", 72500},
      {"  12.5\t", 125000},
      {"\u300012\u3000", 120000},  // ideographic blanks from a Chinese input method
      {"1.23450000", 12345},       // extra decimals that are zeros
      {"922337203685477.5807", std::numeric_limits<qint64>::max()},
      {"-922337203685477.5808", std::numeric_limits<qint64>::min()},
  };
  for (const Case& c : cases) {
    const std::optional<Money> parsed = Money::parse(QString::fromUtf8(c.text));
    // ASSERT stops at the first text that fails to parse, because the next line dereferences the
    // optional.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(parsed->raw(), c.raw) << c.text;
  }
}

TEST(MoneyParse, RejectsJunkAndOutOfRange) {
  // The rejected inputs include separators, exponents, hex, doubled or detached signs, inner
  // blanks, a nonzero fifth decimal, full-width digits, and values one past each end.
  const std::vector<const char*> junk = {
      "",       "  ",      "-",          ".",     "-.",   "12a",  "1,000", "1e3",
      "NaN",    "inf",     "0x10",       "1.2.3", "--1",  "+-1",  "- 1",   "1 2",
      "1.23456",  // a fifth decimal that matters
      "１２",     // full-width digits
      "922337203685477.5808", "-922337203685477.5809", "99999999999999999999999",
  };
  for (const char* text : junk)
    EXPECT_FALSE(Money::parse(QString::fromUtf8(text)).has_value()) << text;
}

// fromText throws ConversionError, and message() and what() must carry the same text, the first as
// a QString and the second as a narrow string.
TEST(MoneyParse, FromTextThrowsWithChineseMessage) {
  EXPECT_EQ(Money::fromText(u"37.5"), Money::fromRaw(375000));
  try {
    Money::fromText(u"abc");
    // This line is reached only if no exception was thrown.
    FAIL() << "no ConversionError";
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("“abc”不是有效的金额"));
    EXPECT_STREQ(error.what(), "“abc”不是有效的金额");
  }
}

// --- formatting ------------------------------------------------------------

TEST(MoneyFormat, ToStringIsShortestPlainForm) {
  struct Case {
    Money value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {Money::fromInteger(120), "120"},
      {Money::fromRaw(375000), "37.5"},
      {Money(), "0"},
      {Money::fromRaw(-2500), "-0.25"},
      {Money::fromRaw(1), "0.0001"},
      {Money::fromRaw(-1), "-0.0001"},
      {Money::fromInteger(100000000), "100000000"},
      {kMax, "922337203685477.5807"},
      {kMin, "-922337203685477.5808"},
  };
  // toString gives the shortest form with no grouping and no trailing zeros. Parsing that text
  // must return the same value, including at both extremes.
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text)) << c.text;
    EXPECT_EQ(Money::parse(c.value.toString()), c.value) << c.text;
  }
}

// -0.001 to two decimals rounds to zero and prints without a sign. The last case rounds above kMax
// yet still prints, because the result is text rather than a Money.
TEST(MoneyFormat, ToFixedRoundsHalfAwayFromZero) {
  struct Case {
    const char* value;
    int decimals;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"120", 2, "120.00"},
      {"2.675", 2, "2.68"},
      {"-2.675", 2, "-2.68"},
      {"2.6749", 2, "2.67"},
      {"0.005", 2, "0.01"},
      {"-0.001", 2, "0.00"},  // rounds to zero: no minus sign
      {"234.5", 0, "235"},
      {"-234.5", 0, "-235"},
      {"234.49", 0, "234"},
      {"0.0001", 4, "0.0001"},
      {"37.5", 1, "37.5"},
      {"922337203685477.5807", 0, "922337203685478"},  // beyond Money, still printed
  };
  for (const Case& c : cases)
    EXPECT_EQ(m(c.value).toFixed(c.decimals), QString::fromUtf8(c.text))
        << c.value << " to " << c.decimals;
}

// Only 0 to 4 decimals are valid for both toFixed and rounded; anything else throws
// std::invalid_argument.
TEST(MoneyFormat, DecimalsOutsideZeroToFourAreRejected) {
  EXPECT_THROW(m("1").toFixed(5), std::invalid_argument);
  EXPECT_THROW(m("1").toFixed(-1), std::invalid_argument);
  EXPECT_THROW(m("1").rounded(5, HalfAway), std::invalid_argument);
}

// --- arithmetic ------------------------------------------------------------

TEST(MoneyArithmetic, SumsDifferencesAndComparisons) {
  // 120.5 - 0.75 - 19.75 comes to exactly 100.
  Money total = m("120.5");
  total += m("-0.75");
  total -= m("19.75");
  EXPECT_EQ(total, m("100"));
  EXPECT_EQ(m("1.1") + m("2.2"), m("3.3"));  // exact, unlike binary floating point
  EXPECT_EQ(m("1") - m("3.5"), m("-2.5"));
  EXPECT_EQ(-m("2.5"), m("-2.5"));
  EXPECT_EQ(m("-2.5").abs(), m("2.5"));
  // The smallest negative amount, raw -1, must still compare below zero.
  EXPECT_LT(m("-0.0001"), Money());
  EXPECT_GT(m("10"), m("9.9999"));
  EXPECT_TRUE(m("-0").isZero());
  EXPECT_FALSE(m("0.0001").isZero());
  EXPECT_EQ(Money::fromInteger(-12).raw(), -120000);
  EXPECT_DOUBLE_EQ(m("37.5").toDouble(), 37.5);
}

// Each case throws instead of wrapping. -kMin and kMin.abs() have no positive qint64 counterpart.
// In fromInteger, max/1000 times the 10000 scale is about 9.2e19, past the qint64 limit.
TEST(MoneyArithmetic, OverflowThrowsInsteadOfWrapping) {
  EXPECT_THROW(kMax + Money::fromRaw(1), std::overflow_error);
  EXPECT_THROW(kMin - Money::fromRaw(1), std::overflow_error);
  EXPECT_THROW(-kMin, std::overflow_error);
  EXPECT_THROW(kMin.abs(), std::overflow_error);
  EXPECT_THROW(Money::fromInteger(std::numeric_limits<qint64>::max() / 1000),
               std::overflow_error);
}

// --- rounding --------------------------------------------------------------

struct RoundingCase {
  // expected is the rounded amount written as text and turned into a Money through m().
  Exact value;
  int decimals;
  RoundMode mode;
  const char* expected;
};

// A failing case is labelled with its value, decimals and mode.
void expectRounding(const std::vector<RoundingCase>& cases) {
  for (const RoundingCase& c : cases)
    EXPECT_EQ(c.value.rounded(c.decimals, c.mode), m(c.expected))
        << c.value << " to " << c.decimals
        << (c.mode == HalfAway ? " half away" : " toward zero");
}

// Truncation cuts toward zero on both sides, so -234.99 becomes -234. Half away sends -234.5 to
// -235.
TEST(MoneyRounding, PlainAmountsByModeAndDecimals) {
  expectRounding({
      {Exact::of(m("2.675")), 2, HalfAway, "2.68"},
      {Exact::of(m("-2.675")), 2, HalfAway, "-2.68"},
      {Exact::of(m("2.675")), 2, Truncate, "2.67"},
      {Exact::of(m("234.99")), 0, Truncate, "234"},
      {Exact::of(m("-234.99")), 0, Truncate, "-234"},
      {Exact::of(m("234.5")), 0, HalfAway, "235"},
      {Exact::of(m("-234.5")), 0, HalfAway, "-235"},
      {Exact::of(m("234.49")), 0, HalfAway, "234"},
      {Exact::of(m("234.45")), 1, HalfAway, "234.5"},
      {Exact::of(m("0.0001")), 4, Truncate, "0.0001"},
  });
  // Rounding a Money directly must give the same result as going through Exact.
  EXPECT_EQ(m("2.675").rounded(2, HalfAway), m("2.68"));
}

TEST(MoneyRounding, ProductsAreExactBeforeRounding) {
  // Each Money factor has four decimals, so the product has a scale of 4 + 4 = 8 and keeps all of
  // them.
  const Exact heatingFee = m("87.35") * m("25.5");  // area × standard = 2227.425
  EXPECT_EQ(heatingFee.scale(), 8);
  expectRounding({
      {m("100") * m("19.99"), 0, Truncate, "1999"},  // floating point gives 1998
      {m("1.005") * m("100"), 0, HalfAway, "101"},   // 100.5 exactly
      {m("1.005") * m("100"), 0, Truncate, "100"},
      {heatingFee, 2, HalfAway, "2227.43"},
      {heatingFee, 2, Truncate, "2227.42"},
      {heatingFee, 1, HalfAway, "2227.4"},
      {heatingFee, 0, HalfAway, "2227"},
      {m("-87.35") * m("25.5"), 2, HalfAway, "-2227.43"},
      {m("0.7") * m("0.7143"), 4, HalfAway, "0.5"},  // 0.50001: the fifth decimal counts
      {m("0.5") * m("0.9999"), 4, HalfAway, "0.5"},  // 0.49995
      {m("0.5") * m("0.9999"), 4, Truncate, "0.4999"},
  });
  // Equality compares values across scales: the scale-8 product equals the scale-4 amount 100.5.
  EXPECT_EQ(m("1.005") * m("100"), Exact::of(m("100.5")));
}

// A positive fraction of a half or more steps up: 25.5 × 31.2 = 795.6 gives 796.
TEST(MoneyRounding, HalfUpRuleTruncatesNegatives) {
  struct Case {
    Exact value;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {Exact::of(m("0.5")), "1"},
      {Exact::of(m("0.4999")), "0"},
      {Exact::of(m("-0.5")), "0"},
      {Exact::of(m("2.5")), "3"},
      {Exact::of(m("-2.5")), "-2"},
      {Exact::of(m("-2.7")), "-2"},
      {Exact::of(m("234.49")), "234"},
      {Exact::of(m("7")), "7"},
      {m("0.7") * m("0.7143"), "1"},  // 0.50001
      {m("0.5") * m("0.9999"), "0"},  // 0.49995
      {m("25.5") * m("31.2"), "796"},  // 795.6
  };
  for (const Case& c : cases) EXPECT_EQ(sisheWuru(c.value), m(c.expected)) << c.value;
}

TEST(MoneyRounding, RatioOfThreeFactorsStaysExact) {
  // standard × area × rate / 100 = 742.474257525
  const Exact fee = (m("25.5") * m("87.35") * m("33.3333")).dividedByPowerOfTen(2);
  EXPECT_EQ(fee.toString(), QStringLiteral("742.474257525"));
  // Dividing before the last multiplication gives the same exact value.
  EXPECT_EQ(fee, m("25.5") * (m("87.35") * m("33.3333")).dividedByPowerOfTen(2));
  expectRounding({
      {fee, 2, HalfAway, "742.47"},
      {fee, 4, HalfAway, "742.4743"},
      {fee, 4, Truncate, "742.4742"},
      {fee, 0, HalfAway, "742"},
  });
}

TEST(MoneyRounding, LargeProductsNeitherOverflowNorLoseDigits) {
  const Money balance = m("99999999.9999");
  // The numerator here is about 10^20, more than qint64 holds, so Exact's integer type must be
  // wider than Money's.
  const Exact product = balance * m("9999.9999");
  EXPECT_EQ(product.toString(), QStringLiteral("999999989999.00000001"));
  // Truncating to four decimals drops the trailing 0.00000001.
  EXPECT_EQ(product.rounded(4, Truncate), m("999999989999"));
  EXPECT_EQ(product.rounded(0, HalfAway), m("999999989999"));
  EXPECT_EQ((-balance * m("9999.9999")).rounded(4, HalfAway), m("-999999989999"));

  const Exact cube = balance * balance * balance;
  EXPECT_EQ(cube.toString(), QStringLiteral("999999999997000000000002.999999999999"));
  // The cube still fits in Exact, but any Money rounded from it would pass kMax.
  EXPECT_THROW(cube.rounded(2, HalfAway), std::overflow_error);  // beyond Money
  // Here the overflow comes from the multiplication itself, not from rounding.
  EXPECT_THROW(kMax * kMax * kMax, std::overflow_error);
}

TEST(MoneyRounding, ExactOrderingAcrossScales) {
  // 2227.4249 (scale 8 after × 1) sits just below 2227.425.
  EXPECT_LT(m("2227.4249") * m("1"), m("87.35") * m("25.5"));
  EXPECT_GT(Exact::of(m("-1")), m("-1.0001") * m("1"));
  // Aligning 10^30 to 38 decimals overflows; the order must still be right.
  const Exact huge(Exact::Int(1000000000000000LL) * 1000000000000000LL, 0);
  const Exact tiny(1, Exact::kMaxScale);
  EXPECT_GT(huge, tiny);
  EXPECT_LT(Exact(-huge.numerator(), 0), tiny);
  // At the maximum scale, dividedByPowerOfTen can only divide the numerator. For 1 that division
  // is not exact, so it throws, while 100 becomes 1.
  EXPECT_THROW(tiny.dividedByPowerOfTen(1), std::overflow_error);
  EXPECT_EQ(Exact(100, Exact::kMaxScale).dividedByPowerOfTen(2), Exact(1, Exact::kMaxScale));
}

// --- quotients -------------------------------------------------------------

TEST(MoneyQuotient, RoundsBySignAndMode) {
  // The sign comes from both operands and the mode acts on the size. For example, -20 / 3
  // truncates to -6.66 and rounds half away to -6.67, and 1 / 8 = 0.125 gives 0.13.
  struct Case {
    const char* dividend;
    const char* divisor;
    int decimals;
    RoundMode mode;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"20", "3", 2, HalfAway, "6.67"},
      {"20", "3", 2, Truncate, "6.66"},
      {"-20", "3", 2, HalfAway, "-6.67"},
      {"20", "-3", 2, HalfAway, "-6.67"},
      {"-20", "-3", 2, HalfAway, "6.67"},
      {"-20", "3", 2, Truncate, "-6.66"},
      {"1", "8", 2, HalfAway, "0.13"},  // 0.125
      {"-1", "8", 2, HalfAway, "-0.13"},
      {"1", "3", 4, HalfAway, "0.3333"},
      {"2", "3", 0, HalfAway, "1"},
      {"742.47", "0.0001", 0, Truncate, "7424700"},
      {"99999999.9999", "0.0001", 4, HalfAway, "999999999999"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Money::quotient(m(c.dividend), m(c.divisor), c.decimals, c.mode), m(c.expected))
        << c.dividend << " / " << c.divisor;
}

TEST(MoneyQuotient, ExactDividendAndFailures) {
  // 2227.425 / 12 = 185.61875
  EXPECT_EQ(Money::quotient(m("87.35") * m("25.5"), m("12"), 2, HalfAway), m("185.62"));
  EXPECT_EQ(Money::quotient(m("87.35") * m("25.5"), m("12"), 4, Truncate), m("185.6187"));
  // A zero divisor throws std::domain_error; a quotient beyond the range throws
  // std::overflow_error.
  EXPECT_THROW(Money::quotient(m("1"), Money(), 2, HalfAway), std::domain_error);
  EXPECT_THROW(Money::quotient(kMax, m("0.0001"), 2, HalfAway), std::overflow_error);
}

// A value of nullopt means the text must be rejected. rounded says whether nonzero digits past the
// fourth were dropped.
TEST(MoneyParse, ReadRoundedKeepsFourDecimalsHalfAwayFromZero) {
  struct Case {
    const char* text;
    std::optional<const char*> value;
    bool rounded;
  };
  for (const Case& c : {
           // " 9.99995 " carries into the whole part and becomes 10. The trailing zeros in
           // "35.12340000" do not count as rounding.
           Case{"35.123456789", "35.1235", true}, Case{"35.12345", "35.1235", true},
           Case{"35.123449999", "35.1234", true}, Case{"-2.00005", "-2.0001", true},
           Case{"-2.00004", "-2", true}, Case{" 9.99995 ", "10", true},
           Case{"35.12340000", "35.1234", false}, Case{"35.1", "35.1", false},
           Case{"1.2.34567", std::nullopt, false}, Case{"1.23456x", std::nullopt, false},
           Case{"922337203685477.58075", std::nullopt, false},  // rounds beyond the range
       }) {
    SCOPED_TRACE(c.text);
    // rounded starts as true, so the false cases show that the call clears it, rejected texts
    // included.
    bool rounded = true;
    // The texts are ASCII, so Latin-1 decoding reads them exactly.
    const std::optional<Money> read = parseRoundedHalfAway(QString::fromLatin1(c.text), &rounded);
    ASSERT_EQ(read.has_value(), c.value.has_value());
    if (read) EXPECT_EQ(*read, Money::fromText(QString::fromLatin1(*c.value)));
    EXPECT_EQ(rounded, c.rounded);
  }
}

}  // namespace
}  // namespace hc
