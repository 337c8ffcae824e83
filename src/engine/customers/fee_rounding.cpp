/*
 * Turns the session's precision text into a rounding rule in two forms. jingdu_chuli rounds an
 * exact value in C++, and the *Sql functions build integer-only SQL that applies a rule to
 * ten-thousandths values. Every function goes through precisionMode, so a new mode text needs a
 * branch there and in each switch. The percent builders share one magnitude formula and one sign
 * test.
 */
#include "engine/customers/fee_rounding.h"

#include "engine/core/rounding.h"
#include "engine/core/session.h"
#include "platform/db/dialect.h"

namespace hc {
namespace {

// powerOfTen(3) is "1000"; the result is spliced into SQL as a literal.
QString powerOfTen(int exponent) { return u'1' + QString(exponent, u'0'); }

}  // namespace

// The empty text counts as 取整. Any unrecognised text is Unknown, which every switch treats like
// 角分.
PrecisionMode precisionMode(const QString& jisuan_jingdu) {
  if (jisuan_jingdu.isEmpty() || jisuan_jingdu == u"取整") return PrecisionMode::Whole;
  if (jisuan_jingdu == u"四舍五入") return PrecisionMode::HalfUp;
  if (jisuan_jingdu == u"角") return PrecisionMode::Jiao;
  if (jisuan_jingdu == u"角分") return PrecisionMode::JiaoFen;
  return PrecisionMode::Unknown;
}

// For 12.345, 取整 gives 12, 角 gives 12.3, and 角分 or an unknown mode gives 12.35.
Money jingdu_chuli(const Exact& x, const QString& jisuan_jingdu) {
  switch (precisionMode(jisuan_jingdu)) {
    case PrecisionMode::Whole:
      return x.integerPart();
    case PrecisionMode::HalfUp:
      return Money::fromInteger(sishe_wuru(x));
    case PrecisionMode::Jiao:
      return x.rounded(1, RoundMode::HalfAwayFromZero);
    case PrecisionMode::JiaoFen:
    case PrecisionMode::Unknown:
      break;
  }
  return x.rounded(2, RoundMode::HalfAwayFromZero);
}

// Reads the mode from session() on every call.
Money jingdu_chuli(const Exact& x) { return jingdu_chuli(x, session().jisuan_jingdu); }

int databaseDecimals(const QString& jisuan_jingdu) {
  switch (precisionMode(jisuan_jingdu)) {
    case PrecisionMode::Whole:
    case PrecisionMode::HalfUp:
      return 0;
    case PrecisionMode::Jiao:
      return 1;
    case PrecisionMode::JiaoFen:
    case PrecisionMode::Unknown:
      break;
  }
  return 2;
}

QString roundedProductSql(const Dialect& dialect, const QString& a, const QString& b, const QString& jisuan_jingdu) {
  return dialect.multiplyMoney(a, b, databaseDecimals(jisuan_jingdu));
}

namespace {

// |a·b·percent| / 100 in ten-thousandths kept to `decimals` places, halves
// rounded up when `roundHalves`, else cut off. a, b and percent hold
// ten-thousandths, so the amount in ten-thousandths is a·b·percent / 10^10,
// and kept to N decimals it is round(a·b·percent / D) · 10^(4−N) with
// D = 10^(14−N). With P = |a·b| = P1·10^6 + P0 and X = P1·|percent| =
// Xq·(D / 10^6) + Xr, P·|percent| / D = Xq + Z / D where Z = Xr·10^6 +
// P0·|percent|, and every term stays far inside 64 bits.
QString percentOfProductMagnitude(const QString& a, const QString& b, const QString& percent, int decimals,
                                  bool roundHalves) {
  // For 2 decimals these are divisor 10^12, half 5·10^11 (half the divisor, or 0 when cutting
  // off), highDivisor 10^6 and scale 10^2. For 0 decimals they are 10^14, 5·10^13, 10^8 and 10^4.
  const QString divisor = powerOfTen(14 - decimals);
  const QString half = roundHalves ? u'5' + QString(13 - decimals, u'0') : u"0"_qs;
  const QString highDivisor = powerOfTen(8 - decimals);
  const QString scale = powerOfTen(4 - decimals);

  const QString product = u"abs((%1) * (%2))"_qs.arg(a, b);
  const QString ratio = u"abs(%1)"_qs.arg(percent);
  const QString high = u"(%1 / 1000000 * %2)"_qs.arg(product, ratio);
  // Take 0 decimals with a = 100.0000 (1000000), b = 25.5000 (255000) and percent 30.0000
  // (300000). The product is 2.55·10^11, and high = 255000·300000 = 7.65·10^10. Dividing by 10^8
  // gives 765 with remainder 0, and (0 + 0 + 5·10^13) / 10^14 adds 0. The result is 765·10^4 =
  // 7650000.
  return u"((%1 / %2 + ((%1 % %2) * 1000000 + (%3 % 1000000) * %4 + %5) / %6) * %7)"_qs.arg(
      high, highDivisor, product, ratio, half, divisor, scale);
}

// True when exactly one of a·b and percent is below zero; a zero counts as not negative.
QString percentOfProductIsNegative(const QString& a, const QString& b, const QString& percent) {
  return u"((%1) * (%2) < 0) <> ((%3) < 0)"_qs.arg(a, b, percent);
}

}  // namespace

QString roundedPercentOfProductSql(const QString& a, const QString& b, const QString& percent,
                                   const QString& jisuan_jingdu) {
  // Halves are always rounded here, whatever the mode; the mode only sets the decimals.
  return Dialect::awayFromZero(
      percentOfProductIsNegative(a, b, percent),
      percentOfProductMagnitude(a, b, percent, databaseDecimals(jisuan_jingdu), true));
}

QString percentOfProductByModeSql(const QString& a, const QString& b, const QString& percent,
                                  const QString& jisuan_jingdu) {
  const QString negative = percentOfProductIsNegative(a, b, percent);
  const auto signedAs = [&](const QString& magnitude) { return Dialect::awayFromZero(negative, magnitude); };
  switch (precisionMode(jisuan_jingdu)) {
    case PrecisionMode::Whole:
      // The magnitude is cut off before the sign is applied, so negative amounts also move toward
      // zero.
      return signedAs(percentOfProductMagnitude(a, b, percent, 0, false));
    case PrecisionMode::HalfUp:
      // sishe_wuru: positive halves go up, negative values are cut off.
      return u"(CASE WHEN %1 THEN -(%2) ELSE %3 END)"_qs.arg(negative,
                                                            percentOfProductMagnitude(a, b, percent, 0, false),
                                                            percentOfProductMagnitude(a, b, percent, 0, true));
    case PrecisionMode::Jiao:
      return signedAs(percentOfProductMagnitude(a, b, percent, 1, true));
    case PrecisionMode::JiaoFen:
    case PrecisionMode::Unknown:
      break;
  }
  return signedAs(percentOfProductMagnitude(a, b, percent, 2, true));
}

QString productByModeSql(const QString& a, const QString& b, const QString& jisuan_jingdu) {
  return percentOfProductByModeSql(a, b, u"1000000"_qs, jisuan_jingdu);  // 100.0000 percent
}

// moneyParameter(u"金额") gives "CAST(:金额 AS BIGINT)".
QString moneyParameter(const QString& name) { return u"CAST(:%1 AS BIGINT)"_qs.arg(name); }

}  // namespace hc
