#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "engine/charging/late_fees.h"
#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// What the customer card (更改状态) shows. Reads only: nothing is written back,
// the charging window works out the real late fee.

// The customer row of the card's year: 客户资料 for the current year, or when
// no current year is set; else the 历史客户资料 row of that year. nullopt
// without a row.
std::optional<QVariantMap> cardCustomer(Database& db, const QString& address, const QString& year,
                                        const QString& currentYear);

// One open fee item of the card, of any charge year.
struct CardItem {
  QString year;       // 交费年度
  QString feeName;    // 费用名称
  Money outstanding;  // 费用金额 + late fee − paid − 优惠金额 − 减免金额
  // Under the days formula the estimate (rule D), 0 before the cut-off has
  // passed; under another formula, or none, the item's stored 滞纳金.
  Money lateFee;
};
// Every open item of the address in 编号 order, with the paid sum of its year
// and fee name and its late fee, in one statement.
QList<CardItem> cardItems(Database& db, const QString& address, const QDateTime& now,
                          const LateFeeSettings& settings);

// The address's payments: 交费年度, 费用名称, 交费金额, 交费日期, 收费备注, oldest first.
ResultTable cardPayments(Database& db, const QString& address);

}  // namespace hc
