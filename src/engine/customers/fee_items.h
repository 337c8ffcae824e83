#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

#include "engine/customers/fee_rules.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// The customer as the customer window holds it at saving.
struct CustomerEntry {
  QString address;  // 联系地址, the customer key
  QString name;     // 客户姓名
  QString region;   // 客户地区
  QString district; // 小区名称
  QString type;     // 客户类型
  Money area;       // 供热面积
  Money standard;   // 供热标准
  Money heatingFee; // 热费金额, computed or typed
  QString status;   // 当前状态
  Money propertyFeeTotal;  // 物业费总额
};

// The option boxes of the customer window.
struct FeeBoxes {
  bool newAccount = false;   // 新开户
  bool openingFee = false;   // 开户费
  bool stopHeating = false;  // 停供费
  bool withdrawal = false;   // 撤网费
  bool occupancy = false;    // 占用费 (the item is named 占网费)
};

// An existing customer's values when the window opened.
struct CustomerAtOpening {
  Money heatingFee;
  QString status;
  Money propertyFeeTotal;
};

struct FeeItemsRequest {
  CustomerEntry entry;
  FeeBoxes boxes;
  std::optional<CustomerAtOpening> opening;  // empty for a new customer
  QString chargeYear;                        // dangqian_niandu; empty = none, no item is written
  QDate today;                               // the date written as 开户日期
  QString operatorName;                      // for the run log
  bool yearEdit = false;  // the year-targeted edit: its own run-log text and heating message
};

struct RunLogLine {
  QString xingwei;  // 行为
  QString beizhu;   // 备注
};

struct FeeItemsResult {
  QStringList messages;     // the "生成…" texts, in order, to show after the commit
  QList<RunLogLine> runLog; // the run-log rows written
};

// The regeneration refused to write: the customer's fee items have been paid
// since the window opened. message() is the text for the clerk.
class FeeItemsRefused : public std::runtime_error {
 public:
  explicit FeeItemsRefused(const QString& message)
      : std::runtime_error(message.toStdString()), message_(message) {}
  QString message() const { return message_; }

 private:
  QString message_;
};

// Rebuilds the customer's fee items of the charge year (欠费明细表) from the
// entry and the boxes, and brings the fee columns of the customer row in line
// (是否欠费, 已缴费用, 开户费, 是否欠开户费, 开户日期, 新开户, the three 应收
// fees, and the discounts on a status change or for a new customer).
//
// Each fee name is updated in place, inserted or deleted; "物业费" only
// follows a changed property-fee total, and a heating fee that has payments
// is left alone. Items of other years are never touched. Amounts in the
// messages are written without trailing zeros.
//
// Runs inside the caller's Transaction (throws std::logic_error without one)
// after the caller has written the customer row with the entry values. Takes
// the payment lock and refuses with FeeItemsRefused when the year has
// payments other than "物业费", or when the property-fee total changes after
// a property fee was paid. Any other failure throws; the caller rolls back.
FeeItemsResult regenerateFeeItems(Database& db, const FeeItemsRequest& request, const FeeSettings& settings);

// One fee item written as new (charged = owed, no late fee or reduction).
void insertFeeItem(Database& db, const CustomerEntry& entry, const QString& year, const QString& feeName,
                   Money amount);

// The opening-fee unit price of a customer type; 0 for a type without a row.
Money customerTypeOpeningFeePrice(Database& db, const QString& type);

}  // namespace hc
