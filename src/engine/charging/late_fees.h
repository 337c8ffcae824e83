#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

// The formula types (公式类型) of 滞纳金公式.
namespace late_fee_formulas {
inline const QString kAnnualPercent = QStringLiteral("年费百分比");         // rule C, once per year
inline const QString kDaysTimesPercent = QStringLiteral("天数乘以欠费百分比");  // rules A and B, by days overdue
}  // namespace late_fee_formulas

// The late-fee settings, taken from the session once so the rules read no
// global state.
struct LateFeeSettings {
  QString zhinajin_gongshi;                         // formula type; empty = no late fees
  Money zhinajin_baifenbi;                          // P, per cent: 0.05 means 0.05 %
  QString jisuan_jingdu = QStringLiteral("取整");  // rounding mode

  bool byDaysOverdue() const { return zhinajin_gongshi == late_fee_formulas::kDaysTimesPercent; }
  bool byAnnualFee() const { return zhinajin_gongshi == late_fee_formulas::kAnnualPercent; }

  static LateFeeSettings fromSession(const Session& session);
};

// Whole days from the reference date (its midnight) to `now`, the fraction
// cut off toward zero: negative only from a full day before the reference.
int daysOverdue(const QDate& reference, const QDateTime& now);

// A late fee and the item's arrears (欠费金额) that go with it.
struct LateFeeUpdate {
  Money lateFee;
  Money arrears;
};

// What the charging window shows for the item being charged.
struct ChargedItem {
  Money arrears;    // A0, stored 欠费金额
  Money feeAmount;  // F, 费用金额
  Money paid;       // S, paid on this item so far
  Money reduction;  // R, the reduction shown
  Money discount;   // C, the discount shown
  Money adjustments;  // J, lowered without a payment row (item_adjustments.h)
};

// Rule A, recomputed from the fee amount each time (so the same day gives the
// same result): L = P × F × D / 100 while the item still owes, by the
// late-fee rounding; arrears F + L − S − R − C − J. Arrears of 0 mean the item is
// settled and goes; below 0 they are logged. A year without a cut-off date
// (no 收费年度 row) has no late fee.
LateFeeUpdate onTheFlyLateFee(const ChargedItem& item, const std::optional<QDate>& cutoff, const QDateTime& now,
                              const LateFeeSettings& settings);

// The stored state rule B accrues on.
struct AccruingItem {
  Money lateFee;              // L0, stored 滞纳金
  Money arrears;              // A0, stored 欠费金额
  Money lastCollected;        // K, 上次收取滞纳金
  std::optional<QDate> lastPayment;  // the customer's 最后缴纳日期
  // The arrears this rule counted on when L0 is still the late fee it left
  // itself; nullopt when L0 came from elsewhere (rule A, a payment, an import).
  std::optional<Money> ownAccrualBase;
};

// Rule B: days count from the later of the last payment and the cut-off date;
// L = K + D × base × P / 100, by the late-fee rounding, and the arrears move by
// L − L0. The base is A0, or, when L0 is this rule's own, the arrears it
// counted on then: choosing the same customer again charges no late fee on
// late fee, and nothing more on the same day. Nothing changes (nullopt) when
// D ≤ 0 or the year has no cut-off date.
std::optional<LateFeeUpdate> accruedLateFee(const AccruingItem& item, const std::optional<QDate>& cutoff,
                                            const QDateTime& now, const LateFeeSettings& settings);

// Rule C: L = H × P / 100 at four decimals, then by the rounding mode alone
// ("取整" cuts the fraction off).
Money annualLateFee(Money heatingFee, const LateFeeSettings& settings);

// Rule D, shown only: F × P × D / 100 to two decimals (halves away from zero)
// from the first full day after the cut-off date, else 0.
Money estimatedLateFee(Money feeAmount, const std::optional<QDate>& cutoff, const QDateTime& now,
                       const LateFeeSettings& settings);

// Rule C over one charge year in two statements inside the caller's
// transaction: every "供暖年费" item of `year` that still owes and whose late
// fee differs from its customer's annual late fee takes it (its arrears move by
// the difference), and so does the customer row of that year (客户资料 for
// the current year, else 历史客户资料). An item without a customer row of the
// year is left alone; a second run changes nothing. Returns the items changed;
// does nothing unless the formula type is "年费百分比".
int applyAnnualLateFees(Database& db, const QString& year, const QString& currentYear,
                        const LateFeeSettings& settings);

}  // namespace hc
