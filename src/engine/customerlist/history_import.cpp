/*
 * Imports the history workbook into 历史客户资料 through the staging table 历史客户导入临时表. It first checks
 * the operator's stored right, then reads and checks the rows and turns each one into staged cells
 * in the layout's column order. Everything goes to runCustomerImport with a duplicate check
 * against archived rows of the same address and year. The writes callback then inserts the archive
 * rows and one heating-fee item for each customer in use.
 */
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/customerlist/customer_import.h"
#include "engine/customerlist/customer_import_run.h"
#include "engine/customerlist/imported_fee_items.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

// stagedRow must fill these text columns in this same order, followed by those of kMoneyColumns.
const QStringList kTextColumns = u"客户姓名,联系电话,客户地区,联系地址,客户单位,身份证号,客户类型,备用1,当前状态,小区名称,"
                                 "大楼名称,单元,楼层,房间号,年度,手工编码,其他信息"_qs.split(u',');
// 欠费金额 holds column K, the amount of the year's heating-fee item.
const QStringList kMoneyColumns = u"供热面积,供热标准,热费金额,建筑面积,建筑换算供热比例,欠费金额"_qs.split(u',');

// Built once, on the first call. The check flags a staged row whose address and year already exist
// together in 历史客户资料.
const ImportLayout& layout() {
  static const ImportLayout l = [] {
    ImportLayout l;
    l.table = u"历史客户导入临时表"_qs;
    l.keyLetters = u"D"_qs;
    for (const QString& c : kTextColumns) l.columns.append({QString(), c, CellKind::Text});
    for (const QString& c : kMoneyColumns) l.columns.append({QString(), c, CellKind::Money});
    l.checks.append({u"重复"_qs, QString(),
                     u"exists (select 1 from 历史客户资料 h where h.联系地址=s.联系地址 and h.年度=s.年度)"_qs});
    l.lock = LockKey::CustomerRows;
    l.bookedTables = {u"历史客户资料"_qs};
    l.rightColumn = kHistoryImportColumn;
    l.rightPosition = kHistoryImportPosition;
    return l;
  }();
  return l;
}

// Cells follow layout(): 17 texts, then six amounts. Column K travels as 欠费金额 and feeds the
// heating-fee item, not 热费金额; for example, area 100 and standard 25 stage 热费金额 2500 whatever K
// holds.
SheetRow stagedRow(const HistoryRow& r) {
  // The archived heating fee is area × standard as it stands, to four decimals.
  const Money fee = (r.area * r.standard).rounded(Money::kDecimals, RoundMode::HalfAwayFromZero);
  SheetRow row{r.sheetRow, {r.name, r.telephone, r.region, r.address, r.company, r.idNumber, r.type, r.spare, r.status,
                            r.district, r.building, r.unit, r.floor, r.room, r.year, r.card, r.other}};
  for (Money m : {r.area, r.standard, fee, r.buildingArea, r.ratio, r.itemAmount}) row.cells.append(m.toString());
  return row;
}

// Inserts every staged column except 欠费金额, sets 是否欠费 from the status (是 only for 使用) and sets
// eleven running totals to 0, for the pending staged rows in sheet order.
QString insertArchivedRows() {
  QStringList columns = kTextColumns + kMoneyColumns;
  columns.removeAll(u"欠费金额"_qs);
  QStringList values;
  for (const QString& c : columns) values.append(u"s."_qs + c);
  const QString zeroed = u"已缴费用,优惠金额,滞纳金,开户滞纳金,减免金额,优惠比例,应收停供费,应收撤网费,应收占网费,"
                         "物业费减免,物业费已收"_qs;
  return u"insert into 历史客户资料 ("_qs + columns.join(u',') + u",是否欠费,"_qs + zeroed + u") select "_qs +
         values.join(u',') +
         u",case when s.当前状态=:使用 then CAST(:是 AS VARCHAR(50)) else CAST(:否 AS VARCHAR(50)) end,"
         "0,0,0,0,0,0,0,0,0,0,0 from 历史客户导入临时表 s where "_qs +
         pendingCondition(layout()) + u" order by s.excel编号"_qs;
}

}  // namespace

CustomerImportOutcome importHistoryCustomers(Database& db, const QString& path, const Session& session,
                                             const CustomerImportProgress& progress) {
  if (!storedRightGranted(db, session.yonghuming, kHistoryImportColumn, kHistoryImportPosition))
    return importRefused(u"您没有导入历史客户资料的权限"_qs);
  WorkbookRows<HistoryRow> read;
  try {
    read = readHistoryRows(WorkbookReader::readSheet(path, kHistoryColumns));
  } catch (const WorkbookError& e) {
    return importFailed(e.message());
  }
  // Reading counts as a single step, so progress reports it already complete.
  if (progress) progress(u"正在读取EXCEL文件"_qs, int(read.rows.size()), int(read.rows.size()));

  CustomerImportRun run{layout()};
  for (const HistoryRow& r : read.rows) run.rows.append(stagedRow(r));
  run.readRefusals = read.refusals;
  run.params = {{u"是"_qs, u"是"_qs}, {u"否"_qs, u"否"_qs}, {u"使用"_qs, kStatusInUse}};
  run.checkColumns = u"s.联系地址"_qs;
  // The refused row's first value is the sheet row and its second is the address named in
  // checkColumns.
  run.refusalOf = [](const RefusedRows&, const QVariantList& row) {
    const int sheetRow = row.value(0).toInt();
    return RowRefusal{sheetRow, u"第%1行："_qs.arg(sheetRow) + duplicateHistoryRefusal(row.value(1).toString())};
  };
  // The archive rows are inserted first. Then fee items are inserted, taking the year from each
  // staged row and the amount from 欠费金额, and only where the status is 使用.
  run.writes = [](Database& db, const QVariantMap& params) -> QString {
    db.exec(insertArchivedRows(), params);
    insertStagedFeeItems(db, layout().table, pendingCondition(layout()), u"s.年度"_qs,
                         {{fee_names::kHeating, u"欠费金额"_qs, u"s.当前状态=:使用"_qs}}, params);
    return {};
  };
  return runCustomerImport(db, run, session, progress);
}

}  // namespace hc
