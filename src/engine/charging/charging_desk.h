#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "engine/charging/late_fees.h"
#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// What the charging window (热费收费) reads and adjusts besides taking the
// payment itself (payment_service.h). Every write is one transaction; a
// failure throws DbError and leaves nothing half-written.

// The day's takings are closed (a 每日结账记录 row of that day).
bool isTakingsClosed(Database& db, const QDate& day);
// The charge date the window proposes: today, or tomorrow once today is closed.
QDate proposedChargeDate(Database& db, const QDate& today);

// The customer as the window shows it: the 客户资料 row when `year` is the
// current charge year (or empty), else the 历史客户资料 row of that year.
struct DeskCustomer {
  bool found = false;
  QString address;       // 联系地址
  QString name;          // 客户姓名
  QString unit;          // 客户单位
  QString telephone;     // 联系电话
  QString mobile;        // 手机号码
  QString manualCode;    // 手工编码
  QString station;       // 客户地区
  QString district;      // 小区名称
  QString building;      // 大楼名称
  QString room;          // 房间号
  QString otherInfo;     // 其他信息
  QString customerType;  // 客户类型
  QString remark;        // 备用1, the preset payment remark
  QString lastPayment;   // 最后缴纳日期 as yyyy-MM-dd; empty when none
  Money area;            // 供热面积
  Money standard;        // 供热标准
  Money heatingFee;      // 热费金额
  Money openingFee;      // 开户费
  Money discountRatio;   // 优惠比例
  Money reduction;       // 减免金额
  Money propertyReduction;  // 物业费减免
  Money openingReduction;   // 开户减免
};
DeskCustomer loadDeskCustomer(Database& db, const QString& address, const QString& year, const QString& currentYear);

// One open fee item (a 欠费明细表 row).
struct DeskItem {
  qint64 number = 0;  // 编号
  QString address;    // 联系地址
  QString year;       // 交费年度
  QString feeName;    // 费用名称
  Money feeAmount;    // 费用金额
  Money arrears;      // 欠费金额
  Money lateFee;      // 滞纳金
  Money discountRatio;   // 优惠比例
  Money discountAmount;  // 优惠金额
  Money reduction;       // 减免金额
  Money lastCollected;   // 上次收取滞纳金
  Money standard;        // 供热标准

  bool isOpeningFee() const { return feeName == QStringLiteral("开户费"); }
  bool isPropertyFee() const { return feeName == QStringLiteral("物业费"); }
  // The discount the item carries, as the window shows it: an opening fee has none.
  Money shownRatio() const { return isOpeningFee() ? Money() : discountRatio; }
  Money shownDiscount() const { return isOpeningFee() ? Money() : discountAmount; }
};
// The customer's open items in 编号 order.
QList<DeskItem> openItems(Database& db, const QString& address);
// The item `number` of this customer; nullopt when it is gone or belongs to another.
std::optional<DeskItem> openItem(Database& db, const QString& address, qint64 number);
// The item grid: 编号, 费用名称, 交费年度, 欠费金额, 优惠金额, 减免金额, 滞纳金 of the
// customer's open items in 编号 order (all of them, or only `onlyNumber`).
ResultTable openItemGrid(Database& db, const QString& address, std::optional<qint64> onlyNumber = std::nullopt);

// A 收费年度 row as the window shows it.
struct DeskYear {
  QString heatingFrom, heatingTo;    // 开始供暖时间, 结束供暖时间 (yyyy-MM-dd)
  QString propertyFrom, propertyTo;  // 物业收费开始日期, 物业收费结束日期
  QString cutoffText;                // 收费截止日期
  std::optional<QDate> cutoff;
};
std::optional<DeskYear> loadDeskYear(Database& db, const QString& year);

// What has been paid on the item so far (交费明细表 of its address, year and fee name).
Money paidOnItem(Database& db, const QString& address, const QString& year, const QString& feeName);

// The early-payment ratio (优惠设置) of a customer type that still holds on
// the charge date; 0 when none does. Of several, the one that ends first.
Money discountSettingRatio(Database& db, const QString& customerType, const QDate& chargeDate);

// A discount amount: fee × ratio to two decimals, then by the rounding mode
// (取整, 四舍五入, 角, 角分).
Money discountAmountOf(Money fee, Money ratio, const QString& rounding);

// Who adjusts an item at the counter. The rights that guard an adjustment are
// read from 登陆 inside its transaction, and the run log names the operator.
struct DeskClerk {
  QString operatorName;  // yonghuming
  QString currentYear;   // dangqian_niandu: other years adjust the archived customer row
};

// Right column and positions of what the counter may adjust (right2).
constexpr int kDeskRightColumn = 2;
constexpr int kDiscountRightPosition = 2;    // 优惠权限
constexpr int kReductionRightPosition = 7;   // 减免权限
constexpr int kChargeDateRightPosition = 8;  // 收款的收款日期

// "优惠": every item of the customer's year takes the ratio (an opening-fee
// item 0), its arrears move by the change of its discount, and the customer
// row of that year takes the ratio and the discount of the last other item in
// 编号 order (left alone when the year has only opening-fee items). Each item
// whose discount changed is written to the run log. Returns the refusal,
// nothing written, of a ratio outside 0 to 1 or of an operator without 优惠权限;
// else empty.
[[nodiscard]] QString applyYearDiscount(Database& db, const DeskClerk& clerk, const QString& address,
                                        const QString& year, Money ratio, const QString& rounding);

// The early-payment discount (优惠设置) of the customer's type on the charge
// date, given to the items of that year that carry no discount yet: a
// discount given before (at the counter, by an import, by an earlier setting)
// stays as it is. The setting is the administrator's, so no counter right is
// needed. Returns the refusal, nothing written, of a stored ratio outside 0 to
// 1; else empty.
[[nodiscard]] QString applyDiscountSetting(Database& db, const DeskClerk& clerk, const QString& address,
                                           const QString& year, const QDate& chargeDate, const QString& rounding);

// "减免": the items of this fee name and year gain `amount` of reduction and
// owe that much less; the customer row's 减免金额 (物业费减免 for a property
// fee) of that year grows by it; the run log names the item and amount.
// Returns the refusal, nothing written, of an operator without 减免权限, of an
// amount below 0, with more than two decimals or above what an item still
// owes (read under the lock); else empty. Throws DbError, writing nothing,
// when the customer has no such item of that year (paid meanwhile elsewhere).
[[nodiscard]] QString addItemReduction(Database& db, const DeskClerk& clerk, const QString& address,
                                       const QString& year, const QString& feeName, Money amount);
// The same for the opening-fee items, on the customer row's 开户减免.
[[nodiscard]] QString addOpeningFeeReduction(Database& db, const DeskClerk& clerk, const QString& address,
                                             const QString& year, Money amount);

// The late fee by days overdue, stored when the window loads an item: the
// customer row of the item's year takes it (开户滞纳金 for an opening fee),
// the item takes it with its new arrears, or goes when those are 0. Negative
// arrears are written to the run log with `negativeAction` and `negativeRemark`.
// The item's arrears, fee amount, the sum paid on it and its adjustments are
// read again under the payment lock; the reduction and discount are the shown ones. Nothing is
// written when the item is gone, nor unless the formula is by days overdue
// (then the item's figures come back unchanged).
struct LateFeeRefresh {
  Money lateFee;
  Money arrears;
  bool itemRemoved = false;  // the new arrears were 0 and the item was deleted
  bool itemGone = false;     // the item no longer existed (paid elsewhere); nothing written
};
LateFeeRefresh refreshOnTheFlyLateFee(Database& db, const DeskItem& item, const ChargedItem& figures,
                                      const std::optional<QDate>& cutoff, const QDateTime& now,
                                      const LateFeeSettings& settings, const QString& currentYear,
                                      const QString& negativeAction, const QString& negativeRemark);

// The late fee accrued since the last payment, stored when a customer with one
// item is chosen from the customer list: the item's late fee grows by the
// increment and its arrears with it; negative arrears are logged as "产生负数2".
// nullopt, and nothing written, when nothing accrues, the item is gone or the
// formula is not by days overdue.
std::optional<LateFeeUpdate> accrueLateFeeOnChoice(Database& db, const DeskItem& item,
                                                   const std::optional<QDate>& lastPayment,
                                                   const std::optional<QDate>& cutoff, const QDateTime& now,
                                                   const LateFeeSettings& settings);

}  // namespace hc
