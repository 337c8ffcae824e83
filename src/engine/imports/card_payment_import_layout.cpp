/*
 * Stages a card-number payment workbook into the workstation's SQLite scratch database, and lists
 * or empties that scratch table. The layout is built once and shared by every call. Staging
 * identifies the workbook by digest, reads its rows by that layout, and reads from the main
 * database which of them the register already booked. It then writes under the scratch lock: it
 * refuses while the operator still has pending rows, stages the new rows, and marks the booked
 * ones as applied by row number.
 */
#include "engine/core/session.h"
#include "engine/imports/card_payment_import.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {

const ImportLayout& cardScratchLayout() {
  // Built on the first call only, as a function-local static, so every caller gets the same layout
  // object.
  static const ImportLayout layout = [] {
    ImportLayout l;
    l.table = u"青澜汇岩热力导入数据临时表"_qs;
    l.keyLetters = u"A"_qs;
    l.columns = {{u"A"_qs, u"用户编码"_qs},
                 {u"B"_qs, u"用户名称"_qs},
                 {u"C"_qs, u"联系地址"_qs},
                 {u"D"_qs, u"收费面积"_qs, CellKind::Money},
                 {u"E"_qs, u"单价"_qs, CellKind::Money},
                 {u"F"_qs, u"应收金额"_qs, CellKind::Money},
                 {u"G"_qs, u"协议增加"_qs, CellKind::Money},
                 {u"H"_qs, u"计量退减"_qs, CellKind::Money},
                 {u"I"_qs, u"减免金额"_qs, CellKind::Money},
                 {u"J"_qs, u"实收金额"_qs, CellKind::PositiveMoney},
                 {u"K"_qs, u"发票号码"_qs},
                 {u"L"_qs, u"发票张数"_qs}};
    l.problemColumn = u"读取错误"_qs;
    l.problemGroup = u"其他"_qs;
    // The scratch database is the workstation's own SQLite file: its write
    // transaction is the lock.
    l.lock = LockKey::Payment;
    // Register entries are looked up by this kind, so rows booked under the payment import's own
    // kind are not known to this import, and the reverse.
    l.registerKind = u"卡号收费导入"_qs;
    // Reuses the counter's charging right (column 2, position 1).
    l.rightColumn = kPaymentRightColumn;
    l.rightPosition = kPaymentRightPosition;
    return l;
  }();
  return layout;
}

CardStaging stageCardWorkbook(Database& main, Database& scratch, const QString& path, const Session& s,
                              const ImportProgress& progress) {
  // The layout is not yet used here, so nothing is read from the workbook when the year is
  // missing.
  if (s.dangqian_niandu.isEmpty()) return {u"当前年度未设置，不能导入数据"_qs};
  const ImportLayout& layout = cardScratchLayout();
  const WorkbookIdentity file = identifyWorkbook(path);
  const QList<SheetRow> rows = readSheetRows(path, layout);
  // The register is in the main database; applying reads it again under the lock.
  const QList<RegisteredRow> booked = registeredRows(main, layout.registerKind, file.digest);
  // Only the row numbers can cross to the scratch database, because the register is not in it;
  // markRowsApplied matches on them.
  QList<int> bookedRows;
  for (const RegisteredRow& r : booked) bookedRows.append(r.row);
  CardStaging out;
  // The text the lambda returns becomes the refusal; an empty text means the rows were staged.
  out.refusal = writeUnderLock(scratch, layout.lock, [&]() -> QString {
    const qint64 waiting = scratch
                               .scalar(u"select count(*) from 青澜汇岩热力导入数据临时表 s where "_qs +
                                           pendingCondition(layout),
                                       {{u"操作人"_qs, s.yonghuming}})
                               .toLongLong();
    // Refusing here keeps the row numbers of two workbooks from mixing among one operator's
    // pending rows.
    if (waiting > 0) return u"临时表中还有%1条没有生成的数据，请先生成或清空临时表"_qs.arg(waiting);
    out.staged = stageRows(scratch, layout, s.yonghuming, rows, workbookColumns(layout, file), progress);
    // Runs after stageRows so the booked rows already exist to be marked; it touches only rows not
    // yet applied.
    markRowsApplied(scratch, layout, s.yonghuming, bookedRows);
    return {};
  });
  // bookedBefore is reported only on success, and a refusal always reports zero rows staged.
  if (out.refusal.isEmpty())
    out.bookedBefore = booked;
  else
    out.staged = 0;
  return out;
}

ResultTable cardScratchRows(Database& scratch) {
  // Every row in the table, whoever staged it: waiting rows (已生成 0) first, then in workbook row
  // order.
  return scratch.select(u"select excel编号,用户编码,用户名称,联系地址,收费面积,单价,应收金额,协议增加,计量退减,减免金额,"
                        "实收金额,发票号码,发票张数,已生成 from 青澜汇岩热力导入数据临时表 order by 已生成,excel编号"_qs);
}

// Deletes every row of every operator, applied or not; the register in the main database is not
// touched.
void clearCardScratch(Database& scratch) { scratch.exec(u"delete from 青澜汇岩热力导入数据临时表"_qs); }

}  // namespace hc
