#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

// What one receipt prints. A payment's receipt, after charging or reprinted
// from the ledger, is gathered from its payment row by ledgerReceiptFacts
// (ledger_receipt.h); the prepaid fee gathers its own. Each member is one
// receipt variable or feeds several; a member left nullopt prints as nothing.
struct ReceiptFacts {
  // The customer, as the window shows it.
  QString unitName;      // 单位名称 (客户单位)
  QString customerName;  // 客户姓名
  QString address;       // 居住地址 (联系地址)
  QString customerType;  // 客户类型
  QString station;       // 换热站 (客户地区)
  QString district;      // 小区名称
  QString building;      // 楼号 (大楼名称)
  QString room;          // 房间号
  QString telephone;     // 联系电话
  QString mobile;        // 手机号码
  QString otherInfo;     // 其他信息
  QString manualCode;    // 手工编码
  // 查询码: left empty, printing asks receiptLookupCode (lookup_codes.h) only
  // when the template places it, so no code is made for a receipt without it.
  QString lookupCode;
  QString remark;        // 备注
  std::optional<Money> area;            // 取暖面积
  std::optional<Money> standard;        // 供热标准
  std::optional<Money> chargeStandard;  // 收费标准 (see receiptChargeStandard)
  std::optional<Money> heatingFee;      // 暖费金额
  std::optional<Money> openingFee;      // 开户费

  // The fee item and the payment.
  QString feeName;     // as stored; "供暖年费" prints as "供暖费"
  QString chargeYear;  // 收费年度
  QString periodFrom;  // 开始供暖时间, as shown
  QString periodTo;    // 结束供暖时间
  QString cutoffDate;  // 收费截止日期
  std::optional<Money> stopFee;        // 停供费
  std::optional<Money> arrearsBefore;  // 应交金额
  std::optional<Money> lateFee;        // 滞纳金
  std::optional<Money> discount;       // 优惠金额
  std::optional<Money> reduction;      // 减免金额
  std::optional<Money> arrearsAfter;   // 付费后欠费额
  QString serialText;                  // 流水号
  QString operatorName;                // 操作员
  QDate chargeDate;                    // 年, 月, 日

  // The amount received as recorded: 小写, 大写 and the digit boxes.
  Money amount;
};

// 收费标准 on a receipt: the heating standard for any fee but the opening fee;
// for the opening fee the unit price of the customer's type when prices differ
// by type (开户费不同客户类型单价), else the one opening-fee price.
Money receiptChargeStandard(Database& db, const Session& session, const QString& feeName,
                            const QString& customerType, Money heatingStandard);

}  // namespace hc
