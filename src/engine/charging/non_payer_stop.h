#pragma once

#include <QString>
#include <QStringList>

#include "engine/customers/fee_rules.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;

// The current year's customers in use who have no payment row of the year at
// all (not even a zero or reversed one), with the columns the stop window
// lists: 客户姓名, 联系地址, 供热面积, 供热标准, 客户地区, 客户类型, 小区名称.
ResultTable findNonPayers(Database& db, const QString& currentYear);

// The stop-heating fee the conversion charges.
struct StopFeeSettings {
  bool charge = false;  // 停供费 = "是"
  FeeSettings fees;     // rounding mode, 停供费比率, 停供费金额

  static StopFeeSettings fromSession(const Session& session);
};

struct StopResult {
  int stopped = 0;  // customers turned to "停供"
  int skipped = 0;  // chosen, but meanwhile paid, stopped or gone
};

// Turns the chosen customers into stopped ones in one transaction under the
// customer-rows and payment locks: each that is still in use and still has no
// payment of the year gets status "停供" and heating fee 0, loses the year's
// "供暖年费" item, gets a "停供费" item of the year when the fee is charged and
// not 0 (and 应收停供费), and its owing flag is recomputed from the items of
// the year it still has. The others are counted as skipped. Throws DbError
// with nothing changed when the database fails.
StopResult stopNonPayers(Database& db, const QStringList& addresses, const QString& currentYear,
                         const StopFeeSettings& settings);

}  // namespace hc
