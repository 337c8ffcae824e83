#pragma once

#include <QDate>
#include <QString>

#include "engine/imports/import_register.h"
#include "engine/imports/staged_import.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// 青澜汇岩热力专用数据导入模块: one firm's collected payments, keyed by the
// customer's card number (手工编码), with agreement surcharges, metering
// refunds and reductions. The rows are read into the workstation's scratch
// table 青澜汇岩热力导入数据临时表 (temp.db), emptied whenever the window opens,
// and become payments of the current year's heating-fee items.
//
// The workbook: A 用户编码 (the key), B 用户名称, C 联系地址 (shown only),
// D 收费面积, E 单价, F 应收金额, G 协议增加, H 计量退减, I 减免金额 (G to I empty
// is 0), J 实收金额, K 发票号码, L 发票张数.

const ImportLayout& cardScratchLayout();

struct CardStaging {
  QString refusal;  // nothing staged when set
  int staged = 0;
  QList<RegisteredRow> bookedBefore;  // rows of this workbook booked before: staged as applied
};

// Stages the workbook's rows in the scratch database with the workbook's
// digest, amounts converted and unreadable ones kept with why; rows the
// register of `main` knows are staged as applied. Refused without a current
// year, and while rows still wait there. Throws WorkbookError when the file
// cannot be read, DbError (nothing staged) when the database fails.
CardStaging stageCardWorkbook(Database& main, Database& scratch, const QString& path, const Session& session,
                              const ImportProgress& progress = {});

// The grid of the window: excel编号 and the workbook's columns, 已生成.
ResultTable cardScratchRows(Database& scratch);

// Empties the scratch table (on opening and 清空临时表).
void clearCardScratch(Database& scratch);

struct CardImportOutcome {
  enum class Kind {
    Applied,  // committed; `applied` payment rows written
    Nothing,  // nothing waiting; `message` says so
    Refused,  // rows refused (`refused`) or `message` says why; nothing written
    Doubtful, // invoice numbers to confirm (`doubtful`); nothing written
    Failed,   // the database failed; everything rolled back, the rows still wait
  };
  Kind kind = Kind::Refused;
  QString message;
  // Rows whose invoice number is already in the ledger or twice among the rows
  // (the refused rows' columns, 错误原因, 确认类别), whenever no row was refused.
  ResultTable doubtful;
  int bookedBefore = 0;  // rows the register knew when applying, skipped
  // excel编号, 用户编码, 用户名称, 联系地址, 应收金额, 协议增加, 计量退减, 减免金额,
  // 实收金额, 发票号码, 错误原因, in workbook order.
  ResultTable refused;
  int applied = 0;
};

// 开始从临时表生成正式收费记录. Refused without the charging right, a current
// year, or when the day's takings are closed. Every waiting row is checked
// first and nothing is written while any is refused: a card number of no
// customer or of several (their addresses named), a customer without a
// heating-fee item of the current year, an unreadable amount, or more received
// than settles the item (A + G − H − I, counting the rows before it on that
// item). Then, in one transaction on `main` under the payment lock and
// set-based: a payment row per row dated `today`, serial numbers after the
// largest in workbook order; each item lowered by J − G + H + I and removed
// when settled, what it was lowered by beyond J kept in 欠费调整记录; each
// customer's 已缴费用 grows by J and 最后缴纳日期 moves to `today`; 是否欠费
// turns "否" when no item of the year is left; the rows are registered. The
// scratch rows are marked applied after the commit. Rows the register knows
// book nothing; a repeated invoice number is listed (Doubtful) unless
// `duplicateInvoicesConfirmed`.
CardImportOutcome applyCardPayments(Database& main, Database& scratch, const Session& session, const QDate& today,
                                    const ImportProgress& progress = {}, bool duplicateInvoicesConfirmed = false);

}  // namespace hc
