#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/money/money.h"

namespace hc {

class Database;

// The amounts of one payment split by method (收费提示). All zero in the
// single-method mode.
struct PaymentSplit {
  Money cash;        // 现金
  Money bankCard;    // 银行卡
  Money transfer;    // 转账
  Money remittance;  // 汇款
  Money cheque;      // 支票

  Money total() const { return cash + bankCard + transfer + remittance + cheque; }
};

// What the charging window shows when "确定" is pressed: the customer, the
// chosen fee item with its figures, and what the clerk typed.
struct PaymentRequest {
  QString address;       // 联系地址, the customer key
  QString customerName;  // 客户姓名
  QString region;        // 客户地区
  QString district;      // 小区名称
  QString building;      // 大楼名称
  QString customerType;  // 客户类型
  QString telephone;     // 联系电话
  QString mobile;        // 手机号码
  Money area;            // 供热面积
  Money standard;        // 供热标准

  qint64 itemNumber = 0;  // 编号 of the chosen 欠费明细表 row; 0 = none chosen
  QString chargeYear;     // the item's 交费年度
  Money shownArrears;     // the item's arrears as the window showed them
  Money feeAmount;        // 费用金额
  Money lateFee;          // 滞纳罚金, collected with this payment
  Money reduction;        // 减免金额
  Money discountRatio;    // 优惠比例
  Money discountAmount;   // 优惠金额

  QString amountText;                  // the amount as typed
  std::optional<PaymentSplit> split;   // the method split ("多种"); its total is the amount
  QDate chargeDate;                    // 交费日期
  QString invoiceNumber;               // 发票号, as typed
  QString collector;                   // 收费员, as typed
  QString remark;                      // 收费备注
};

// 收费: the right every payment needs, read from 登陆 inside its transaction.
constexpr int kChargingRightColumn = 2;
constexpr int kChargingRightPosition = 1;

// The session values a payment needs.
struct PaymentSession {
  QString operatorName;  // yonghuming
  QString currentYear;   // dangqian_niandu: items of other years settle on the archived customer row
  QDate today;
};

// The committed payment, for the receipt.
struct TakenPayment {
  qint64 serial = 0;      // 流水号2
  QString serialText;     // 流水号, seven digits at least
  Money paid;             // 交费金额 as recorded
  Money arrearsAfter;     // 欠费金额 left on the item
  Money change;           // what the clerk hands back: typed amount less the amount paid
  bool itemSettled = false;  // the item was removed
};

struct PaymentOutcome {
  enum class Kind {
    Taken,    // committed; `payment` holds it
    Refused,  // a check failed; nothing written
    Stale,    // the item changed since the window loaded it; reload the items
    Failed,   // the database failed; everything rolled back
  };
  Kind kind = Kind::Refused;
  QString message;  // for the clerk; empty when taken
  std::optional<TakenPayment> payment;

  bool taken() const { return kind == Kind::Taken; }
};

// The serial number text: at least seven digits, zero-padded (42 -> 0000042).
QString paymentSerialText(qint64 serial);

// The checks takePayment runs first, in the clerk's order, without writing:
// the window asks them before it opens the split by method. nullopt when the
// request may be taken.
std::optional<QString> paymentRefusal(Database& db, const PaymentRequest& request, const PaymentSession& session);

// Takes one payment against one fee item (确定 of the charging window).
//
// The checks run first and in this order: the charge date's takings are not
// closed, the charge date is today or tomorrow, the amount is money above 0
// with two decimals at most (a negative amount only against a negative
// balance, which a positive one never pays), an item of this customer is
// chosen. Then one transaction under the payment lock re-reads the current
// year (refused when another workstation changed it since log-in), the
// operator's rights (收费; 收款的收款日期 for a date other than the one the
// window proposes: today, or tomorrow once today is closed) and the closed day, re-reads the item by number and address and refuses as Stale
// when its arrears differ from the shown ones, draws the next serial number
// (never one drawn before), writes the payment row, lowers or removes the
// item, raises the customer's paid total, clears the arrears flags once
// nothing of the year is left, and stamps the item's discount on all its
// payment rows. Conflicts with other workstations are retried; any other
// database failure rolls everything back.
PaymentOutcome takePayment(Database& db, const PaymentRequest& request, const PaymentSession& session);

}  // namespace hc
