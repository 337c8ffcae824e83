#pragma once

#include <QString>

#include "platform/money/money.h"

namespace hc {

struct Session;

// The fee names (费用名称) of a customer's fee items.
namespace fee_names {
inline const QString kHeating = QStringLiteral("供暖年费");
inline const QString kOpening = QStringLiteral("开户费");
inline const QString kStopHeating = QStringLiteral("停供费");
inline const QString kWithdrawal = QStringLiteral("撤网费");
inline const QString kOccupancy = QStringLiteral("占网费");
inline const QString kProperty = QStringLiteral("物业费");
}  // namespace fee_names

// The customer status that carries the annual heating fee.
inline const QString kStatusInUse = QStringLiteral("使用");

// The fee settings of 收费其他设置 the amounts depend on, taken from the
// session once so the rules themselves read no global state.
struct FeeSettings {
  QString jisuan_jingdu = QStringLiteral("取整");  // rounding mode
  Money kaihufei_jiage;                             // opening fee per unit of area
  Money kaihufei_guding;                            // fixed opening fee
  bool openingFeeByType = false;                    // kaihufei_leixing_danjia = "是"
  Money tinggongfei_bilv;                           // stop-heating fee, percent of area × standard
  Money tinggongfei_jine;                           // fixed stop-heating fee
  Money chewangfei_bilv;                            // withdrawal fee, percent
  Money zhanyongfei_bilv;                           // occupancy fee, percent

  static FeeSettings fromSession(const Session& session);
};

// Rounding "by the mode alone": as jingdu_chuli for the four modes, but an
// unknown mode text keeps the value as it is (to four decimals) instead of
// two decimals.
Money roundByModeAlone(const Exact& x, const QString& jisuan_jingdu);

// 热费金额 = jingdu_chuli(供热面积 × 供热标准).
Money heatingFee(Money area, Money standard, const FeeSettings& settings);

// The amount of the "供暖年费" item: the heating fee as entered (computed or
// typed), rounded by the mode alone.
Money heatingItemAmount(Money enteredHeatingFee, const FeeSettings& settings);

// 开户费: the fixed amount replaces the per-area price, and the customer
// type's opening-fee unit price replaces both when that rule is on (a type
// without a row has the price 0).
Money openingFee(Money area, Money typeOpeningFeePrice, const FeeSettings& settings);

// 停供费: tinggongfei_bilv percent of area × standard; a fixed amount replaces it.
Money stopHeatingFee(Money area, Money standard, const FeeSettings& settings);
// 撤网费 and 占网费: their percent of area × standard; no fixed amount.
Money withdrawalFee(Money area, Money standard, const FeeSettings& settings);
Money occupancyFee(Money area, Money standard, const FeeSettings& settings);

// 物业费总额 = 供热面积 × 物业费单价, rounded by the mode alone.
Money propertyFeeTotal(Money area, Money unitPrice, const FeeSettings& settings);

}  // namespace hc
