#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "engine/charging/receipt_facts.h"
#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// The fee name of a prepayment row in 交费明细表.
inline const QString kPrepaymentFeeName = QStringLiteral("预收供暖费");

// What the prepaid-fee window (预收供暖费) shows and the clerk typed.
struct PrepaymentRequest {
  QString address;       // 联系地址, the customer key
  QString customerName;  // 客户姓名
  QString unit;          // 客户单位
  QString telephone;     // 联系电话
  QString mobile;        // 手机号码
  QString station;       // 换热站 (客户地区)
  QString district;      // 小区名称
  QString building;      // 大楼名称
  QString room;          // 房间号码
  QString manualCode;    // 手工编码
  QString customerType;  // 客户类型
  QString otherInfo;     // 其他信息, printed on the receipt only
  Money area;            // 供热面积
  Money standard;        // 供热标准
  Money heatingFee;      // 热费金额, printed on the receipt only

  QString amountText;     // the amount as typed
  QDate chargeDate;       // 交费日期
  QString invoiceNumber;  // 发票号, as typed
  QString collector;      // 收费员, as typed
  QString remark;         // 收费备注
};

struct PrepaymentOutcome {
  enum class Kind {
    Taken,    // committed
    Refused,  // a check failed; nothing written
    Failed,   // the database failed; everything rolled back
  };
  Kind kind = Kind::Refused;
  QString message;    // for the clerk; empty when taken
  qint64 serial = 0;  // 流水号2 of the payment row
  QString serialText;
  Money amount;   // what was recorded
  Money balance;  // the customer's 剩余金额 after it

  bool taken() const { return kind == Kind::Taken; }
};

// Records a prepayment (确定 of 预收供暖费).
//
// Refused, writing nothing: an empty address or amount, an amount that is not
// money above 0 or beyond what a receipt can print, a closed charge day, a
// charge date other than today or tomorrow, an address that is no current
// customer. Otherwise one transaction under the payment lock re-checks the
// closed day, draws the next serial number, writes the payment row (fee name
// 预收供暖费, no year) and adds the amount to the address's one balance row in
// 预收剩余表, creating it on the first prepayment. Any database failure rolls
// both back and is said after "预收失败".
PrepaymentOutcome takePrepayment(Database& db, const PrepaymentRequest& request, const QString& operatorName,
                                 const QDate& today);

// What the prepayment's receipt prints: the window's customer fields, fee name
// 预收供暖费, reduction 0, no year, period, late fee or arrears.
ReceiptFacts prepaymentReceiptFacts(const PrepaymentRequest& request, const PrepaymentOutcome& taken,
                                    const QString& operatorName);

// The balances (预收剩余表): 客户姓名, 剩余金额, 联系地址, 手工编码, 客户单位,
// 联系电话, 换热站, 小区名称, 大楼名称, 房间号码, by address; only the
// customers of exactly this name when one is given.
ResultTable prepaidBalances(Database& db, const std::optional<QString>& exactName = std::nullopt);

}  // namespace hc
