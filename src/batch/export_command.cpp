#include <QDate>
#include <QFileInfo>

#include "batch/batch_run.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/customerlist/customer_list_export.h"
#include "engine/customerlist/customer_search.h"
#include "engine/ledger/ledger_export.h"
#include "engine/ledger/ledger_query.h"
#include "platform/files/write_target.h"
#include "platform/workbook/workbook_error.h"

namespace hc::batch {
namespace {

// The customer list's refusal of an empty export.
const QString kEmptyList = u"没有找到任何数据！！"_qs;

// 客户资料 (right1 position 2): the current year's customers in the operator's scope.
CommandResult exportCustomers(BatchContext& c, const QString& path) {
  if (auto refused = refuseWithoutRight(1, 2, u"客户资料查看"_qs)) return *refused;
  const ResultTable rows = searchCurrentCustomers(c.data.main(), CustomerListFilter{}, session().quanxian);
  if (rows.rowCount() == 0) return errorOf(kRefused, kEmptyList);
  writeCustomerListWorkbook(path, rows, CustomerListExport::Current, [&c](qint64 written, qint64 total) {
    c.console.progress(u"正在导出"_qs, written, total);
    return true;
  });
  return summaryOf(kDone, u"导出完毕：%1，客户资料%2条"_qs.arg(path, QString::number(rows.rowCount())));
}

// 收费明细查询 (right3 position 1): the payment rows, of a date range when given.
CommandResult exportLedger(BatchContext& c, const QString& path) {
  if (auto refused = refuseWithoutRight(3, 1, u"收费明细查询"_qs)) return *refused;
  LedgerFilter filter;
  if (!c.args.from.isEmpty()) {
    filter.from = QDate::fromString(c.args.from, Qt::ISODate);
    filter.to = QDate::fromString(c.args.to, Qt::ISODate);
  }
  if (const auto why = checkLedgerFilter(filter)) return errorOf(kUsage, *why);
  const LedgerRows ledger = ledgerRows(c.data.main(), filter);
  if (ledger.rows.rowCount() == 0) return errorOf(kRefused, kEmptyList);
  writeLedgerWorkbook(path, ledger.rows);
  return summaryOf(kDone, u"导出完毕：%1，收费记录%2条，交费金额合计%3元"_qs.arg(
                              path, QString::number(ledger.totals.count), ledger.totals.paid.toFixed(2)));
}

}  // namespace

CommandResult runExport(BatchContext& c) {
  const QString path = QFileInfo(c.args.operands[1]).absoluteFilePath();
  // Refused before any work; the writer checks again when it replaces the file.
  if (const auto refused = refusedWriteTarget(path)) return errorOf(kRefused, *refused);
  try {
    return c.args.operands[0] == u"customers" ? exportCustomers(c, path) : exportLedger(c, path);
  } catch (const WorkbookError& e) {
    return errorOf(kFailure, e.message());
  }
}

}  // namespace hc::batch
