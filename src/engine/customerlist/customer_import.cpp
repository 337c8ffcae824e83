/*
 * Imports current-year customers from a workbook. Each read row becomes staged texts, with its
 * 是否欠费, 是否欠开户费 and extra fees worked out here from the session's settings, and the shared import
 * run stages, checks and applies them. The layout names the staging table, the check that refuses
 * an address already among the current customers, and the customer-rows lock. The writes callback
 * re-reads the current year, inserts the customers, adds fee items of the year from the staged
 * amounts, and fills the area tables from all customers.
 */
#include "engine/customerlist/customer_import.h"

#include "engine/access/login.h"
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/core/yes_no.h"
#include "engine/customerlist/customer_import_run.h"
#include "engine/customerlist/imported_fee_items.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

// The staged columns in the order of the texts each row hands over.
const QStringList kTextColumns = u"客户姓名,联系电话,客户地区,联系地址,客户单位,身份证号,客户类型,备用1,当前状态,小区名称,"
                                 "大楼名称,单元,楼层,房间号,手工编码,其他信息,新开户,手机号码,是否欠费,是否欠开户费"_qs.split(u',');
const QStringList kMoneyColumns = u"供热面积,供热标准,热费金额,建筑面积,建筑换算供热比例,开户费,物业费单价,物业费总额,"
                                  "应收停供费,应收撤网费,应收占网费"_qs.split(u',');

// Built once on first call; kTextColumns then kMoneyColumns gives the column order that stagedRow
// fills and insertCustomers reads.
const ImportLayout& layout() {
  static const ImportLayout l = [] {
    ImportLayout l;
    l.table = u"客户导入临时表"_qs;
    l.keyLetters = u"D"_qs;
    for (const QString& c : kTextColumns) l.columns.append({QString(), c, CellKind::Text});
    for (const QString& c : kMoneyColumns) l.columns.append({QString(), c, CellKind::Money});
    // Refuses a staged row s whose address already belongs to a customer in 客户资料.
    l.checks.append({u"重复"_qs, QString(), u"exists (select 1 from 客户资料 c where c.联系地址=s.联系地址)"_qs});
    l.lock = LockKey::CustomerRows;
    l.bookedTables = {u"客户资料"_qs};
    l.rightColumn = kCurrentImportColumn;
    l.rightPosition = kCurrentImportPosition;
    return l;
  }();
  return l;
}

// The fees a new customer of the year owes besides the heating fee, as the
// customer window works them out when it offers their boxes.
struct OtherFees {
  Money stopHeating, withdrawal, occupancy;
  bool owesOpeningFee = false;
};

OtherFees otherFees(const CurrentYearRow& r, const Session& s, const FeeSettings& rule) {
  OtherFees f;
  if (s.dangqian_niandu.isEmpty()) return f;  // no year, no item
  if (r.status == u"停供"_qs && s.tinggongfei == u"是"_qs) f.stopHeating = stopHeatingFee(r.area, r.standard, rule);
  if (r.status == u"撤网户"_qs && s.chewangfei == u"是"_qs) f.withdrawal = withdrawalFee(r.area, r.standard, rule);
  if (r.status == u"占用"_qs && s.zhanyongfei == u"是"_qs) f.occupancy = occupancyFee(r.area, r.standard, rule);
  // Example: a row with 新开户 是 and 开户费 200, under a session whose kaihufei is 是, owes the opening
  // fee; with 开户费 0 it does not.
  f.owesOpeningFee = r.newAccount == u"是"_qs && s.kaihufei == u"是"_qs && !r.openingFee.isZero();
  return f;
}

SheetRow stagedRow(const CurrentYearRow& r, const Session& s, const FeeSettings& rule) {
  const OtherFees f = otherFees(r, s, rule);
  // Owes when in use, or when any extra fee came out non-zero; a row of status 停供 while the
  // session's tinggongfei is not 是 leaves every fee zero, so owes is 否.
  const bool owes = r.status == kStatusInUse || !f.stopHeating.isZero() || !f.withdrawal.isZero() ||
                    !f.occupancy.isZero();
  // The cells must follow kTextColumns exactly; the eleven money cells after them follow
  // kMoneyColumns.
  SheetRow row{r.sheetRow, {r.name,     r.telephone, r.region, r.address, r.company, r.idNumber, r.type,
                            r.spare,    r.status,    r.district, r.building, r.unit, r.floor, r.room,
                            r.card,     r.other,     r.newAccount, r.mobile, yesNo(owes), yesNo(f.owesOpeningFee)}};
  for (Money m : {r.area, r.standard, r.heatingFee, r.buildingArea, r.ratio, r.openingFee, r.propertyUnitPrice,
                  r.propertyTotal, f.stopHeating, f.withdrawal, f.occupancy})
    row.cells.append(m.toString());
  return row;
}

// In the order the customer window writes a new customer's items.
const QList<StagedFeeItem>& currentYearFeeItems() {
  // Each item names the fee, the staged column whose amount it takes, and its condition on staged
  // row s; :使用 and :是 come from run.params.
  static const QList<StagedFeeItem> items{
      {fee_names::kHeating, u"热费金额"_qs, u"s.当前状态=:使用 and s.热费金额<>0"_qs},
      {fee_names::kStopHeating, u"应收停供费"_qs, u"s.应收停供费<>0"_qs},
      {fee_names::kWithdrawal, u"应收撤网费"_qs, u"s.应收撤网费<>0"_qs},
      {fee_names::kOccupancy, u"应收占网费"_qs, u"s.应收占网费<>0"_qs},
      {fee_names::kOpening, u"开户费"_qs, u"s.是否欠开户费=:是"_qs},
  };
  return items;
}

QString insertCustomers() {
  const QStringList staged = kTextColumns + kMoneyColumns;
  QStringList values;
  for (const QString& c : staged) values.append(u"s."_qs + c);
  // A new customer starts with nothing paid, discounted or reduced.
  const QString zeroed = u"已缴费用,开户减免,优惠金额,滞纳金,开户滞纳金,减免金额,优惠比例,物业费减免,物业费已收"_qs;
  // The opening date is today only for a row that owes the opening fee, else NULL; the nine zeroed
  // columns get 0 each, and rows are inserted in workbook order by excel编号.
  return u"insert into 客户资料 ("_qs + staged.join(u',') + u",开户日期,"_qs + zeroed + u") select "_qs +
         values.join(u',') + u",case when s.是否欠开户费=:是 then CAST(:今天 AS VARCHAR(10)) end,0,0,0,0,0,0,0,0,0 "
                             "from 客户导入临时表 s where "_qs +
         pendingCondition(layout()) + u" order by s.excel编号"_qs;
}

// The stations, districts, buildings and units of the customers that the area tables lack.
void addMissingAreas(Database& db) {
  // Each insert adds only what is missing, going down station, district, building, unit; a blank
  // parent becomes '' so the keys match what the level above inserted.
  db.exec(u"insert into 区域 (区域) select distinct c.客户地区 from 客户资料 c where coalesce(c.客户地区,'')<>'' "
          "and not exists (select 1 from 区域 a where a.区域=c.客户地区)"_qs);
  db.exec(u"insert into 小区信息 (供热站,小区名称) select distinct coalesce(c.客户地区,''),c.小区名称 from 客户资料 c "
          "where coalesce(c.小区名称,'')<>'' and not exists (select 1 from 小区信息 a "
          "where a.供热站=coalesce(c.客户地区,'') and a.小区名称=c.小区名称)"_qs);
  db.exec(u"insert into 大楼信息 (供热站,小区名称,大楼名称) select distinct coalesce(c.客户地区,''),"
          "coalesce(c.小区名称,''),c.大楼名称 from 客户资料 c where coalesce(c.大楼名称,'')<>'' and not exists "
          "(select 1 from 大楼信息 a where a.供热站=coalesce(c.客户地区,'') and a.小区名称=coalesce(c.小区名称,'') "
          "and a.大楼名称=c.大楼名称)"_qs);
  db.exec(u"insert into 单元信息 (供热站,小区名称,大楼名称,单元名称) select distinct coalesce(c.客户地区,''),"
          "coalesce(c.小区名称,''),coalesce(c.大楼名称,''),c.单元 from 客户资料 c where coalesce(c.单元,'')<>'' "
          "and not exists (select 1 from 单元信息 a where a.供热站=coalesce(c.客户地区,'') "
          "and a.小区名称=coalesce(c.小区名称,'') and a.大楼名称=coalesce(c.大楼名称,'') and a.单元名称=c.单元)"_qs);
}

}  // namespace

CustomerImportOutcome importCurrentYearCustomers(Database& db, const QString& path, const AddressOptions& options,
                                                 const Session& session, const CustomerImportProgress& progress) {
  // The right is checked before the file is read, so a refused operator never has the workbook
  // opened.
  if (!storedRightGranted(db, session.yonghuming, kCurrentImportColumn, kCurrentImportPosition))
    return importRefused(u"您没有导入客户资料的权限"_qs);
  WorkbookRows<CurrentYearRow> read;
  try {
    read = readCurrentYearRows(WorkbookReader::readSheet(path, kCurrentYearColumns), options, session.jisuan_jingdu);
  } catch (const WorkbookError& e) {
    return importFailed(e.message());
  }
  // Reading is reported as one finished step, done equal to total.
  if (progress) progress(u"正在读取EXCEL文件"_qs, int(read.rows.size()), int(read.rows.size()));

  const FeeSettings rule = FeeSettings::fromSession(session);
  const QString year = session.dangqian_niandu;
  CustomerImportRun run{layout()};
  for (const CurrentYearRow& r : read.rows) run.rows.append(stagedRow(r, session, rule));
  run.readRefusals = read.refusals;
  // 今天 is bound once here, so every imported row that owes the opening fee gets the same opening
  // date.
  run.params = {{u"是"_qs, u"是"_qs}, {u"使用"_qs, kStatusInUse}, {u"今天"_qs, isoDate(QDate::currentDate())}};
  run.checkColumns = u"s.联系地址"_qs;
  run.refusalOf = [](const RefusedRows&, const QVariantList& row) {
    const int sheetRow = row.value(0).toInt();
    // Column 0 is excel编号 and column 1 the address, as runCustomerImport's select lists them.
    return RowRefusal{sheetRow, duplicateCurrentYearRefusal(sheetRow, row.value(1).toString())};
  };
  run.writes = [year](Database& db, const QVariantMap& params) -> QString {
    // The fees were worked out for this year; another workstation may have changed it since.
    if (readCurrentYear(db) != year) return u"当前收费年度已经改变，请重新登录软件"_qs;
    db.exec(insertCustomers(), params);
    // With no current year the customers are written without fee items; the year is bound as
    // VARCHAR(10) for the item rows.
    if (!year.isEmpty()) {
      QVariantMap p = params;
      p.insert(u"年度"_qs, year);
      insertStagedFeeItems(db, layout().table, pendingCondition(layout()), u"CAST(:年度 AS VARCHAR(10))"_qs,
                           currentYearFeeItems(), p);
    }
    // Runs after the insert, so the new customers' areas are among those added.
    addMissingAreas(db);
    return {};
  };
  return runCustomerImport(db, run, session, progress);
}

}  // namespace hc
