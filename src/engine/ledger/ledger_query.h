#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <variant>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// The ledger's filters (收费流水账查询); an unset member does not filter.
struct LedgerFilter {
  std::optional<QString> chargeYear;  // 交费年度
  std::optional<QDate> from, to;      // 交费日期 from .. to, both inclusive; both set or neither
  std::optional<QString> region;      // 客户地区
  std::optional<QString> name;        // 客户姓名, any part of it
  std::optional<QString> feeName;     // 费用名称
  std::optional<QString> operatorName;  // 操作员
  std::optional<QString> invoice;     // 发票号
  std::optional<QString> district;    // 小区名称
  std::optional<QString> building;    // 大楼名称
  std::optional<QString> collector;   // 收费员
  std::optional<QString> standard;    // 供热标准, as typed
  std::optional<QString> address;     // 联系地址
};

// The ledger's footer: the number of rows and the exact sums of its money columns.
struct LedgerTotals {
  int count = 0;
  Money area, fee, discount, reduction, paid;  // 供热面积 费用金额 优惠金额 减免金额 交费金额
  Money cash, bankCard, transfer, remittance, cheque;  // 现金 银行卡 转账 汇款 支票
};

struct LedgerRows {
  ResultTable rows;  // every column of 交费明细表, in 流水号 order
  LedgerTotals totals;
};

// The ledger columns the footer sums.
const QStringList& ledgerSumColumns();

// Why the filter cannot run (an end date before the start, a standard that is
// not a number), or nothing.
std::optional<QString> checkLedgerFilter(const LedgerFilter& filter);

// The payment rows the filter chooses, with their totals. The filter must pass
// checkLedgerFilter.
LedgerRows ledgerRows(Database& db, const LedgerFilter& filter);
LedgerTotals ledgerTotals(const ResultTable& rows);

// The personal summary (个人收费汇总表): one row per year, fee, region, area,
// address, name, discount ratio and discount, with 交费总额 = their paid sum.
// The standard and address filters do not apply to it.
ResultTable ledgerSummary(Database& db, const LedgerFilter& filter);

// The payment rows of `year` whose customer no longer exists: no 客户资料 row
// for the current year, no 历史客户资料 row for an earlier one.
ResultTable paymentsOfDeletedCustomers(Database& db, const QString& year, const QString& currentYear);

}  // namespace hc
