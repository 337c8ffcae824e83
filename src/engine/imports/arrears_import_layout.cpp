/*
 * Defines the arrears import's layout once and stages a workbook with it; it also lists and clears
 * the operator's staged rows. The layout names the staging table, key column H, typed cells, the
 * checks run before booking, the payment lock, the tables booked and the register kind. Staging
 * reads the rows and normalises the year in memory. Then, under the lock, it refuses while the
 * operator still has waiting rows, stages, marks rows the register knows, and records bad years.
 */
#include <QRegularExpression>

#include "engine/imports/arrears_import.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

// Index into SheetRow::cells; it must stay the position of 欠费年度 in l.columns, where it is third.
constexpr int kYearAt = 2;  // column C in the layout

// The year as the import takes it: every "年" removed; valid when four digits are left.
bool isFourDigitYear(const QString& year) {
  // Anchored at both ends: "2014" passes, while "14" and "2014度" (from "2014年度") fail.
  static const QRegularExpression digits(u"^\\d{4}$"_qs);
  return digits.match(year).hasMatch();
}

}  // namespace

const ImportLayout& arrearsImportLayout() {
  // Built once, on the first call, and shared by staging, listing, clearing and applying.
  static const ImportLayout layout = [] {
    ImportLayout l;
    l.table = u"欠费临时表"_qs;
    l.keyLetters = u"H"_qs;
    l.columns = {{u"A"_qs, u"客户姓名"_qs}, {u"B"_qs, u"欠费金额"_qs, CellKind::PositiveMoney},
                 {u"C"_qs, u"欠费年度"_qs}, {u"D"_qs, u"客户地区"_qs},
                 {u"E"_qs, u"欠费备注"_qs}, {u"F"_qs, u"费用名称"_qs},
                 {u"G"_qs, u"操作员"_qs},   {u"H"_qs, u"联系地址"_qs},
                 {u"I"_qs, u"小区名称"_qs}, {u"J"_qs, u"大楼名称"_qs},
                 {u"K"_qs, u"客户类型"_qs}, {u"L"_qs, u"收费标准"_qs, CellKind::Money},
                 {u"M"_qs, u"面积"_qs, CellKind::Money}};
    l.problemColumn = u"读取错误"_qs;
    l.problemGroup = u"其他"_qs;
    // The group names matter: applyStagedArrears splits refusals into the 地址 table and all the
    // others.
    l.checks = {
        {u"地址"_qs, u"联系地址不存在"_qs, u"not exists (select 1 from 客户资料 c where c.联系地址=s.联系地址)"_qs},
        {u"其他"_qs, u"费用名称为空"_qs, u"coalesce(s.费用名称,'')=''"_qs},
        // Below half a cent the two-decimal amount is 0.00: an item owing nothing.
        {u"其他"_qs, u"欠费金额保留两位小数后为0"_qs, u"s.欠费金额<50"_qs},
    };
    // Items and owing flags are what payments check and change.
    l.lock = LockKey::Payment;
    // The three tables that insertItems, flagOwing and setPropertyFees write.
    l.bookedTables = {u"欠费明细表"_qs, u"客户资料"_qs, u"历史客户资料"_qs};
    l.registerKind = u"欠费信息导入"_qs;
    l.rightColumn = kArrearsImportRightColumn;
    l.rightPosition = kArrearsImportRightPosition;
    return l;
  }();
  return layout;
}

ArrearsStaging stageArrearsWorkbook(Database& db, const QString& path, const QString& operatorName,
                                    const ImportProgress& progress) {
  const ImportLayout& layout = arrearsImportLayout();
  // The digest is used both for the staged workbook columns and to look up rows the register
  // knows.
  const WorkbookIdentity file = identifyWorkbook(path);
  QList<SheetRow> rows = readSheetRows(path, layout);
  QStringList badYears;
  for (SheetRow& row : rows) {
    QString& year = row.cells[kYearAt];
    // Edits the cell in place, so the staged year is the stripped one; bad rows are remembered by
    // sheet row number as text.
    year = year.remove(u'年').trimmed();
    if (!isFourDigitYear(year)) badYears.append(QString::number(row.sheetRow));
  }

  ArrearsStaging out;
  out.refusal = writeUnderLock(db, layout.lock, [&]() -> QString {
    const QVariantMap mine{{u"操作人"_qs, operatorName}};
    // Any waiting row of this operator refuses the whole workbook before anything is staged.
    const qint64 waiting =
        db.scalar(u"select count(*) from 欠费临时表 s where "_qs + pendingCondition(layout), mine).toLongLong();
    if (waiting > 0) return u"临时表中还有%1条没有生成的数据，请先生成或清空临时表"_qs.arg(waiting);
    out.staged = stageRows(db, layout, operatorName, rows, workbookColumns(layout, file), progress);
    markRegisteredRows(db, layout, operatorName);
    out.bookedBefore = registeredRows(db, layout.registerKind, file.digest);
    if (!badYears.isEmpty()) {
      // An unreadable amount, read first, keeps its own problem.
      QVariantMap p = mine;
      // The sheet row numbers are compared as text against excel编号 cast to varchar.
      p.insert(u"行号"_qs, Dialect::textListValue(badYears));
      db.exec(u"update 欠费临时表 set 读取错误='欠费年度“'||coalesce(欠费年度,'')||'”不是四位数的年份' "
              "where 操作人=:操作人 and 已生成=0 and 读取错误 is null and cast(excel编号 as varchar(10)) in ("_qs +
                  db.dialect().textListSelect(u"行号"_qs) + u")"_qs,
              p);
    }
    return {};
  });
  // Keeps the rule that a refusal comes with nothing staged and no booked rows reported.
  if (!out.refusal.isEmpty()) {
    out.staged = 0;
    out.bookedBefore.clear();
  }
  return out;
}

ResultTable stagedArrears(Database& db, const QString& operatorName) {
  // The grid's staged columns, plus who registered each row and when, from registeredBy.
  return stagedRows(db, arrearsImportLayout(), operatorName,
                    u"s.excel编号,s.客户姓名,s.欠费金额,s.欠费年度,s.客户地区,s.欠费备注,s.费用名称,s.操作员,s.联系地址,"
                    "s.大楼名称,s.客户类型,s.操作人,s.小区名称,s.收费标准,s.面积,s.已生成,"_qs +
                        registeredBy(arrearsImportLayout(), u"操作人"_qs) + u" as 导入人,"_qs +
                        registeredBy(arrearsImportLayout(), u"导入时间"_qs) + u" as 导入时间"_qs);
}

// Returns how many rows clearStaged removed, applied or not.
int clearStagedArrears(Database& db, const QString& operatorName) {
  return clearStaged(db, arrearsImportLayout(), operatorName);
}

}  // namespace hc
