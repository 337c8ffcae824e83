/*
 * Turns fee settings taken from the session into per-customer fee amounts. fromSession copies the
 * settings once. Each fee function then multiplies area by a standard or unit price and rounds the
 * result under the settings' rounding-mode text. The percent-based fees first go through
 * percentOfProduct, which keeps the full product and shifts it by two decimal places before
 * rounding.
 */
#include "engine/customers/fee_rules.h"

#include "engine/core/session.h"
#include "engine/customers/fee_rounding.h"

namespace hc {
namespace {

// percent % of area × standard, exact.
Exact percentOfProduct(Money area, Money standard, Money percent) {
  // All three values are multiplied before the shift, so nothing is rounded until the caller's
  // jingdu_chuli. For example, area 100 × standard 20 × percent 30 = 60000, and shifting by 10²
  // gives 600.
  return (standard * area * percent).dividedByPowerOfTen(2);
}

}  // namespace

FeeSettings FeeSettings::fromSession(const Session& session) {
  FeeSettings s;
  s.jisuan_jingdu = session.jisuan_jingdu;
  s.kaihufei_jiage = session.kaihufei_jiage;
  s.kaihufei_guding = session.kaihufei_guding;
  // Only the exact text 是 turns the by-type rule on. Any other value, including empty, leaves it
  // off.
  s.openingFeeByType = session.kaihufei_leixing_danjia == u"是";
  s.tinggongfei_bilv = session.tinggongfei_bilv;
  s.tinggongfei_jine = session.tinggongfei_jine;
  s.chewangfei_bilv = session.chewangfei_bilv;
  s.zhanyongfei_bilv = session.zhanyongfei_bilv;
  return s;
}

Money roundByModeAlone(const Exact& x, const QString& jisuan_jingdu) {
  // An unknown mode keeps Money::kDecimals places, rounding half away from zero, instead of going
  // through jingdu_chuli.
  if (precisionMode(jisuan_jingdu) == PrecisionMode::Unknown)
    return x.rounded(Money::kDecimals, RoundMode::HalfAwayFromZero);
  return jingdu_chuli(x, jisuan_jingdu);
}

Money heatingFee(Money area, Money standard, const FeeSettings& settings) {
  return jingdu_chuli(area * standard, settings.jisuan_jingdu);
}

Money heatingItemAmount(Money enteredHeatingFee, const FeeSettings& settings) {
  return roundByModeAlone(Exact::of(enteredHeatingFee), settings.jisuan_jingdu);
}

Money openingFee(Money area, Money typeOpeningFeePrice, const FeeSettings& settings) {
  // Precedence is: the type price first (even a type price of 0 wins), then a nonzero fixed fee,
  // then a nonzero per-area price, otherwise zero.
  if (settings.openingFeeByType) return jingdu_chuli(area * typeOpeningFeePrice, settings.jisuan_jingdu);
  if (!settings.kaihufei_guding.isZero()) return settings.kaihufei_guding;
  if (!settings.kaihufei_jiage.isZero()) return jingdu_chuli(area * settings.kaihufei_jiage, settings.jisuan_jingdu);
  return Money();
}

Money stopHeatingFee(Money area, Money standard, const FeeSettings& settings) {
  // A nonzero fixed amount wins and is returned as it is, without rounding.
  if (!settings.tinggongfei_jine.isZero()) return settings.tinggongfei_jine;
  return jingdu_chuli(percentOfProduct(area, standard, settings.tinggongfei_bilv), settings.jisuan_jingdu);
}

Money withdrawalFee(Money area, Money standard, const FeeSettings& settings) {
  return jingdu_chuli(percentOfProduct(area, standard, settings.chewangfei_bilv), settings.jisuan_jingdu);
}

Money occupancyFee(Money area, Money standard, const FeeSettings& settings) {
  return jingdu_chuli(percentOfProduct(area, standard, settings.zhanyongfei_bilv), settings.jisuan_jingdu);
}

Money propertyFeeTotal(Money area, Money unitPrice, const FeeSettings& settings) {
  return roundByModeAlone(area * unitPrice, settings.jisuan_jingdu);
}

}  // namespace hc
