/*
 * runImport resolves the file and runs either the payment or the arrears engine, in check or
 * booking mode, which yields one WorkbookRun. summaryLine turns that run into the closing line
 * that is logged. asJson, or one output line per row, gives the detail. The run's kind then picks
 * the exit code. The two --allow options reach only the payment run, where they book the rows that
 * would otherwise be held as doubts.
 */
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "batch/batch_run.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
#include "engine/imports/workbook_run.h"
#include "platform/workbook/workbook_error.h"

namespace hc::batch {
namespace {

// This gives the result string of the JSON; it is empty only for a value outside the enum.
QString kindName(WorkbookRun::Kind kind) {
  switch (kind) {
    case WorkbookRun::Kind::Booked: return u"booked"_qs;
    case WorkbookRun::Kind::Checked: return u"checked"_qs;
    case WorkbookRun::Kind::Nothing: return u"nothing"_qs;
    case WorkbookRun::Kind::Refused: return u"refused"_qs;
    case WorkbookRun::Kind::Failed: return u"failed"_qs;
  }
  return {};
}

// The rows to confirm, counted per kind with the option that books them.
QString doubtCounts(const WorkbookRun& r) {
  // Sets count rows, not doubts, so a row with two doubts of one group counts once; every group
  // other than oldDateGroup counts as an invoice doubt.
  QSet<int> invoices, dates;
  for (const WorkbookDoubt& d : r.doubts) (d.group == oldDateGroup() ? dates : invoices).insert(d.row);
  QString out;
  if (!invoices.isEmpty())
    out += u"，%1行发票号可能重复（--allow-duplicate-invoices）"_qs.arg(invoices.size());
  if (!dates.isEmpty()) out += u"，%1行交费日期较早（--allow-old-dates）"_qs.arg(dates.size());
  return out;
}

// The detail field is named "date" for old-date doubts and "invoice" for all others.
QJsonArray doubtsJson(const WorkbookRun& r, const QString& group) {
  QJsonArray out;
  for (const WorkbookDoubt& d : r.doubts)
    if (d.group == group)
      out.append(QJsonObject{{u"row"_qs, d.row}, {u"reason"_qs, d.reason}, {u"address"_qs, d.address},
                             {group == oldDateGroup() ? u"date"_qs : u"invoice"_qs, d.detail}});
  return out;
}

QString summaryLine(const WorkbookRun& r, const QString& what, bool check) {
  // For example, rows=10, booked=8 and total=1234.5 without --check gives
  // 读取10行，生成8条收费记录，合计1234.50元; with --check the verb becomes 可生成.
  const QString counts = u"读取%1行，%2%3条%4，合计%5元"_qs.arg(QString::number(r.rows), check ? u"可生成"_qs : u"生成"_qs,
                                                               QString::number(r.booked), what, r.total.toFixed(2));
  // The earlier-imports clause is appended only when at least one row was imported before.
  const QString before = r.bookedBefore > 0 ? u"，%1行以前已经导入过，没有重复生成"_qs.arg(r.bookedBefore) : QString();
  const QString doubts = doubtCounts(r);
  switch (r.kind) {
    case WorkbookRun::Kind::Booked: return u"导入完毕："_qs + counts + before;
    // Only a check-only run and a refusal mention the doubt counts; a booking run omits them.
    case WorkbookRun::Kind::Checked: return u"检查完毕，没有写入任何数据："_qs + counts + before + doubts;
    case WorkbookRun::Kind::Nothing: return u"没有需要生成的数据：读取%1行"_qs.arg(r.rows) + before;
    case WorkbookRun::Kind::Refused:
      // Row refusals take precedence over doubts in the refusal line, and a refusal with neither
      // falls back to the engine's message.
      if (!r.refusals.isEmpty())
        return u"%1：%2行不能导入，没有生成任何数据"_qs.arg(r.message).arg(r.refusals.size());
      if (!r.doubts.isEmpty())
        return u"没有生成任何数据"_qs + doubts + u"，确认无误后加上对应选项重新导入"_qs;
      return r.message;
    case WorkbookRun::Kind::Failed: return r.message;
  }
  return r.message;
}

// Amounts are written as strings with two decimals rather than as JSON numbers.
QJsonObject asJson(const WorkbookRun& r, const QString& summary) {
  QJsonArray refusals;
  for (const WorkbookRefusal& f : r.refusals)
    refusals.append(QJsonObject{{u"row"_qs, f.row},
                                {u"reason"_qs, f.reasons.join(u"；"_qs)},
                                {u"reasons"_qs, QJsonArray::fromStringList(f.reasons)},
                                {u"address"_qs, f.address}});
  QJsonArray bookings;
  for (const WorkbookBooking& b : r.bookings)
    bookings.append(QJsonObject{{u"row"_qs, b.row},
                                {u"address"_qs, b.address},
                                {u"feeName"_qs, b.feeName},
                                {u"amount"_qs, b.amount.toFixed(2)}});
  return {{u"result"_qs, kindName(r.kind)}, {u"rows"_qs, r.rows}, {u"bookings"_qs, bookings},
          {u"booked"_qs, r.booked},         {u"bookedBefore"_qs, r.bookedBefore},
          {u"total"_qs, r.total.toFixed(2)}, {u"refusals"_qs, refusals},
          {u"duplicateInvoices"_qs, doubtsJson(r, duplicateInvoiceGroup())},
          {u"oldDates"_qs, doubtsJson(r, oldDateGroup())},
          {u"bookedBeforeRows"_qs, QJsonArray::fromStringList(r.bookedBeforeLines)},
          {u"summary"_qs, summary}};
}

}  // namespace

// 收费记录导入 and 欠费信息导入: the rights are the import's own, checked by
// the engine as for the window.
CommandResult runImport(BatchContext& c) {
  // The command name alone selects payments; any other name reaching here runs the arrears import.
  const bool payments = c.args.command == u"import-payments";
  const QString path = QFileInfo(c.args.operands[0]).absoluteFilePath();
  if (!QFileInfo(path).isFile()) return errorOf(kFailure, u"文件 %1 不存在"_qs.arg(path));
  // --check runs every check but writes nothing.
  const WorkbookRunMode mode = c.args.check ? WorkbookRunMode::CheckOnly : WorkbookRunMode::Book;
  const ImportProgress progress = [&c](int done, int total) { c.console.progress(u"正在导入"_qs, done, total); };
  WorkbookRun r;
  // A WorkbookError from reading the file ends the command with kFailure before any summary is
  // built.
  try {
    r = payments ? runPaymentWorkbook(c.data.main(), path, session(), mode, progress,
                                      {c.args.allowDuplicateInvoices, c.args.allowOldDates})
                 : runArrearsWorkbook(c.data.main(), path, session(), mode, progress);
  } catch (const WorkbookError& e) {
    return errorOf(kFailure, e.message());
  }
  const QString line = summaryLine(r, payments ? u"收费记录"_qs : u"欠费记录"_qs, c.args.check);
  // With --json, every detail is in one object; otherwise each booking, refusal, doubt and earlier
  // import gets its own standard-output line before the closing summary.
  if (c.args.json) {
    c.console.json(asJson(r, line));
  } else {
    for (const WorkbookBooking& b : r.bookings)
      c.console.summary(u"第%1行：可生成 %2 %3 %4元"_qs.arg(b.row).arg(b.address, b.feeName, b.amount.toFixed(2)));
    for (const WorkbookRefusal& f : r.refusals)
      c.console.summary(u"第%1行：%2 %3"_qs.arg(f.row).arg(f.reasons.join(u"；"_qs), f.address));
    for (const WorkbookDoubt& d : r.doubts)
      c.console.summary(u"第%1行：需要确认：%2 %3 %4"_qs.arg(d.row).arg(d.reason, d.detail, d.address));
    for (const QString& line : r.bookedBeforeLines) c.console.summary(line);
  }
  switch (r.kind) {
    case WorkbookRun::Kind::Booked:
    case WorkbookRun::Kind::Checked:
    // Booking, check-only and nothing-to-do all exit with kDone.
    case WorkbookRun::Kind::Nothing: return summaryOf(kDone, line);
    case WorkbookRun::Kind::Refused:
      // As with customers, a bare refusal goes to standard error as an error, while a refusal with
      // listed rows or JSON stays a summary; both exit kRefused.
      return r.refusals.isEmpty() && !c.args.json ? errorOf(kRefused, line) : summaryOf(kRefused, line);
    case WorkbookRun::Kind::Failed: return errorOf(kFailure, line);
  }
  return errorOf(kFailure, line);
}

}  // namespace hc::batch
