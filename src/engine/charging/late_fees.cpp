#include "engine/charging/late_fees.h"

#include <stdexcept>

#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"

namespace hc {
namespace {

constexpr int kLateFeeDecimals = 4;  // a computed late fee is first kept at four decimals

Money percentOf(const Exact& base, const LateFeeSettings& s) {
  return (base * s.zhinajin_baifenbi).dividedByPowerOfTen(2).rounded(kLateFeeDecimals, RoundMode::HalfAwayFromZero);
}

// The late-fee rounding of rules A and B: two decimals (halves away from zero),
// then the rounding mode.
Money roundLateFee(Money fee, const LateFeeSettings& s) {
  return jingdu_chuli(Exact::of(fee.rounded(2, RoundMode::HalfAwayFromZero)), s.jisuan_jingdu);
}

Exact timesDays(Money amount, int days) { return Exact::of(amount) * Money::fromInteger(days); }

// SQL of rule C over a ten-thousandths expression `heatingFee` and the bound
// percentage :百分比, exactly as annualLateFee: H·P/100 rounded to four
// decimals (halves away from zero), then the mode.
QString annualLateFeeSql(const Dialect& dialect, const QString& heatingFee, const QString& jisuan_jingdu) {
  const QString percent = moneyParameter(u"百分比"_qs);
  // H_raw · P_raw / 10^6 is the late fee in ten-thousandths.
  const QString atFourDecimals = Dialect::awayFromZero(
      u"((%1) < 0) <> (%2 < 0)"_qs.arg(heatingFee, percent),
      u"((abs(%1) * abs(%2) + 500000) / 1000000)"_qs.arg(heatingFee, percent));
  switch (precisionMode(jisuan_jingdu)) {
    case PrecisionMode::Whole:  // integer division cuts toward zero on both engines
      return u"(%1 / 10000 * 10000)"_qs.arg(atFourDecimals);
    case PrecisionMode::HalfUp:  // sishe_wuru: halves up, negatives cut
      return u"(CASE WHEN %1 < 0 THEN %1 / 10000 * 10000 ELSE (%1 + 5000) / 10000 * 10000 END)"_qs.arg(atFourDecimals);
    case PrecisionMode::Jiao:
      return dialect.roundMoney(atFourDecimals, 1);
    case PrecisionMode::JiaoFen:
    case PrecisionMode::Unknown:
      break;
  }
  return dialect.roundMoney(atFourDecimals, 2);
}

}  // namespace

LateFeeSettings LateFeeSettings::fromSession(const Session& session) {
  LateFeeSettings s;
  s.zhinajin_gongshi = session.zhinajin_gongshi;
  s.zhinajin_baifenbi = session.zhinajin_baifenbi;
  s.jisuan_jingdu = session.jisuan_jingdu;
  return s;
}

int daysOverdue(const QDate& reference, const QDateTime& now) {
  // Counted on the calendar, not in seconds, so a clock change cannot shift a day.
  const qint64 days = reference.daysTo(now.date());
  const bool partDay = now.time() > QTime(0, 0);
  return static_cast<int>(days < 0 && partDay ? days + 1 : days);
}

LateFeeUpdate onTheFlyLateFee(const ChargedItem& item, const std::optional<QDate>& cutoff, const QDateTime& now,
                              const LateFeeSettings& settings) {
  Money lateFee;
  if (item.arrears > Money() && cutoff) {
    const Money raw = percentOf(timesDays(item.feeAmount, daysOverdue(*cutoff, now)), settings);
    if (raw > Money()) lateFee = roundLateFee(raw, settings);
  }
  return {lateFee, item.feeAmount + lateFee - item.paid - item.reduction - item.discount - item.adjustments};
}

std::optional<LateFeeUpdate> accruedLateFee(const AccruingItem& item, const std::optional<QDate>& cutoff,
                                            const QDateTime& now, const LateFeeSettings& settings) {
  if (!cutoff) return std::nullopt;
  const QDate reference = item.lastPayment && *item.lastPayment > *cutoff ? *item.lastPayment : *cutoff;
  const int days = daysOverdue(reference, now);
  if (days <= 0) return std::nullopt;
  const Money base = item.ownAccrualBase.value_or(item.arrears);
  const Money accrued = percentOf(timesDays(base, days), settings);
  const Money lateFee = roundLateFee(accrued > Money() ? item.lastCollected + accrued : item.lastCollected, settings);
  return LateFeeUpdate{lateFee, item.arrears + (lateFee - item.lateFee)};
}

Money annualLateFee(Money heatingFee, const LateFeeSettings& settings) {
  return jingdu_chuli(Exact::of(percentOf(Exact::of(heatingFee), settings)), settings.jisuan_jingdu);
}

Money estimatedLateFee(Money feeAmount, const std::optional<QDate>& cutoff, const QDateTime& now,
                       const LateFeeSettings& settings) {
  if (!cutoff) return Money();
  const int days = daysOverdue(*cutoff, now);
  if (days < 1) return Money();
  return (timesDays(feeAmount, days) * settings.zhinajin_baifenbi)
      .dividedByPowerOfTen(2)
      .rounded(2, RoundMode::HalfAwayFromZero);
}

int applyAnnualLateFees(Database& db, const QString& year, const QString& currentYear,
                        const LateFeeSettings& settings) {
  if (db.transactionDepth() == 0) throw std::logic_error("applyAnnualLateFees needs the caller's transaction");
  if (!settings.byAnnualFee()) return 0;
  // Arrears move here, so a payment comparing them waits for the run, and the run for it.
  AdvisoryLock paymentLock(db, LockKey::Payment);

  const bool current = year == currentYear;
  const QString customers = current ? u"客户资料"_qs : u"历史客户资料"_qs;
  const QString ofYear = current ? QString() : u" and %1.年度 = :交费年度"_qs.arg(customers);
  const QString owingHeatingItems =
      u"i.交费年度 = :交费年度 and i.费用名称 = :费用名称 and i.欠费金额 > 0"_qs;
  const QVariantMap params{{u"交费年度"_qs, year},
                           {u"费用名称"_qs, fee_names::kHeating},
                           {u"百分比"_qs, settings.zhinajin_baifenbi.toVariant()}};

  // The customer rows first: afterwards their items no longer differ. Each
  // customer's items are found by its address: the fee name is compared
  // outside any index, so no planner walks the year's heating items instead.
  const QString customerFee = annualLateFeeSql(db.dialect(), customers + u".热费金额"_qs, settings.jisuan_jingdu);
  db.exec(u"update %1 set 滞纳金 = %2 where exists (select 1 from 欠费明细表 i where i.联系地址 = %1.联系地址 "
          "and i.交费年度 = :交费年度 and i.费用名称||'' = :费用名称 and i.欠费金额 > 0 "
          "and coalesce(i.滞纳金, 0) <> %2)%3"_qs.arg(customers, customerFee, ofYear),
          params);

  const QString itemFee = annualLateFeeSql(db.dialect(), u"c.热费金额"_qs, settings.jisuan_jingdu);
  const QString yearOfCustomer = current ? QString() : u" where c.年度 = :交费年度"_qs;
  return db.exec(u"update 欠费明细表 as i set 欠费金额 = i.欠费金额 + (x.新滞纳金 - coalesce(i.滞纳金, 0)), "
                 "滞纳金 = x.新滞纳金 "
                 "from (select c.联系地址 as 地址, %1 as 新滞纳金 from %2 c%3) x "
                 "where x.地址 = i.联系地址 and %4 and coalesce(i.滞纳金, 0) <> x.新滞纳金"_qs.arg(
                     itemFee, customers, yearOfCustomer, owingHeatingItems),
                 params);
}

}  // namespace hc
