#pragma once

#include <QList>
#include <QString>

#include "engine/customers/fee_rules.h"

namespace hc {

class Database;

// Which fee kinds the new year charges besides the heating fee (the 开户费,
// 停供费 and 占用费 switches of 收费其他设置), and how their amounts are computed.
struct NewYearFees {
  bool opening = false;
  bool stopHeating = false;
  bool occupancy = false;
  FeeSettings rules;

  static NewYearFees fromSession(const Session& session);
};

// The fee names the new year writes items of, in their order.
QStringList newYearFeeNames(const NewYearFees& fees);

// One pass over every customer row: the yearly money back to nothing
// (reductions, discounts, the amount paid, the opening fee and its reduction,
// both late fees, the last payment date), the new year's opening and stop fees
// by the fee rules, the owing flag of each customer who will get an item, and
// the opening-fee flag: "是" exactly for those who get an opening-fee item.
// A customer without an item keeps the owing flag.
void prepareCustomerRows(Database& db, const NewYearFees& fees);

// The year's items of one fee name for all customers it concerns, in one
// statement; an amount of 0 gets no item.
void writeItems(Database& db, const QString& year, const QString& feeName, const NewYearFees& fees);

}  // namespace hc
