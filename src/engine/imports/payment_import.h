#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "engine/imports/import_register.h"

#include "engine/imports/staged_import.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// 收费记录EXCEL成批导入: payments collected outside the counter, read from a
// workbook into 收费临时表 under the operator's name and turned into payment
// rows of the current year as the counter writes them.
//
// The workbook: A 客户姓名, B 交费金额, C 交费日期, D 客户地区, E 收费备注,
// F 费用名称, G 操作员 (the collector, shown only), H 发票号, I 联系地址 (the
// key), J 小区名称, K 大楼名称, L 客户类型.

// 收费: right2 position 1, the counter's own right.
constexpr int kPaymentRightColumn = 2;
constexpr int kPaymentRightPosition = 1;

// The fee names a payment may settle.
const QStringList& importablePaymentFees();

const ImportLayout& paymentImportLayout();

struct PaymentStaging {
  QString refusal;             // nothing staged when set
  int staged = 0;
  QList<int> unknownFeeRows;   // workbook rows whose fee name is none of the three (staged anyway)
  QList<RegisteredRow> bookedBefore;  // rows of this workbook booked before: staged as applied
};

// Stages the workbook's rows (amounts and dates converted, unreadable ones
// kept with why) with the workbook's digest; rows the register knows are
// staged as applied. Refused without a current year, and while the operator
// still has rows waiting (their row numbers would mix). Throws WorkbookError
// when the file cannot be read, DbError (nothing staged) when the database fails.
PaymentStaging stagePaymentWorkbook(Database& db, const QString& path, const Session& session,
                                    const ImportProgress& progress = {});

// The grid of the window: EXCEL编号, 客户姓名, 交费金额, 交费日期, 客户地区,
// 收费备注, 费用名称, 操作员, 发票号, 联系地址, 客户类型, 已生成, and for a row
// the register knows 导入人 and 导入时间; waiting rows first.
ResultTable stagedPayments(Database& db, const QString& operatorName);

// What the operator confirmed of the rows listed before booking.
struct PaymentConfirmations {
  bool duplicateInvoices = false;  // invoice numbers already in the ledger or twice in the workbook
  bool oldDates = false;           // dates before 1 January of the year before the current charge year
};

struct PaymentImportOutcome {
  enum class Kind {
    Applied,  // committed; `applied` payment rows written
    Nothing,  // nothing waiting; `message` says so (and how many were applied before)
    Refused,  // rows refused (the three tables) or `message` says why; nothing written
    Doubtful, // rows to confirm (`doubtful`); nothing written
    Failed,   // the database failed; everything rolled back, the rows still wait
  };
  Kind kind = Kind::Refused;
  QString message;
  // Rows listed for confirmation (the refused rows' columns, 错误原因 and 确认类别
  // "发票号" or "日期"), filled whenever no row was refused.
  ResultTable doubtful;
  int bookedBefore = 0;  // rows the register knew when applying, skipped
  // Rows refused, each with EXCEL编号, 客户姓名, 交费金额, 交费日期, 交费年度,
  // 客户地区, 收费备注, 费用名称, 操作员, 发票号, 联系地址; `otherErrors` adds 错误原因.
  ResultTable addressErrors;  // the address is no current customer
  ResultTable feeNameErrors;  // the fee name is none of the three
  ResultTable otherErrors;    // unreadable amount or date, a date after tomorrow, no item of the year, closed day, more than owed
  int applied = 0;
  int alreadyApplied = 0;
};

// 开始从临时表生成正式收费记录. Refused without the charging right or a current
// year. Every waiting row is checked first and nothing is written while any
// is refused. Then, in one transaction under the payment lock and set-based:
// each row becomes a payment row of the current year on the first matching
// fee item (rows on one item settle in workbook order), serial numbers follow
// the largest there is in workbook order, items are lowered and removed when
// settled, each customer's 已缴费用 and 最后缴纳日期 move once, 是否欠开户费
// turns "否" when no opening-fee item is left and 是否欠费 "否" when no item of
// the year is left; the rows are marked applied and registered. A date after
// the day after `today` is refused; an invoice number already in the ledger
// or twice among the rows, and a date before 1 January of the year before the
// current charge year, are listed (Doubtful) unless confirmed.
PaymentImportOutcome applyStagedPayments(Database& db, const Session& session, const ImportProgress& progress = {},
                                         const PaymentConfirmations& confirmed = {},
                                         const QDate& today = QDate::currentDate());

// The doubts of an imported payment's invoice number, shared by the imports
// that book payments: `invoice` is the staged row's invoice column (as `s`),
// `table` the staging table. Group "发票号".
QList<ImportCheck> duplicateInvoiceDoubts(const QString& table, const QString& invoice);
const QString& duplicateInvoiceGroup();  // "发票号"
const QString& oldDateGroup();           // "日期"

// 清空临时表: the operator's rows, applied or not.
int clearStagedPayments(Database& db, const QString& operatorName);

}  // namespace hc
