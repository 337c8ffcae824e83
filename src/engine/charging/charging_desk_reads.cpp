/*
 * Read-only lookups for the charging window, each a single select or scalar with named parameters
 * and no lock. Item rows share one column list that itemOf maps by position, so openItems and
 * openItem return the same shape. Customer reads choose their table through customerYearRow, as
 * the writes do. Money columns go through moneyOf, so NULL reads as 0.
 */
#include "engine/charging/charging_desk.h"

#include "engine/charging/desk_rows.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

// What the charging window reads: the closed day, the customer, its open items, the year.
namespace hc {
namespace {

// The order here must match the indexes in itemOf. A new column is appended in both places.
const QString kItemColumns =
    u"编号,联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,优惠比例,优惠金额,减免金额,上次收取滞纳金,供热标准"_qs;

DeskItem itemOf(const QVariantList& r) {
  DeskItem i;
  i.number = r[0].toLongLong();
  i.address = r[1].toString();
  i.year = r[2].toString();
  i.feeName = r[3].toString();
  i.feeAmount = moneyOf(r[4]);
  i.arrears = moneyOf(r[5]);
  i.lateFee = moneyOf(r[6]);
  i.discountRatio = moneyOf(r[7]);
  i.discountAmount = moneyOf(r[8]);
  i.reduction = moneyOf(r[9]);
  i.lastCollected = moneyOf(r[10]);
  i.standard = moneyOf(r[11]);
  return i;
}

}  // namespace

// A day counts as closed once any 每日结账记录 row carries its ISO date.
bool isTakingsClosed(Database& db, const QDate& day) {
  return db.scalar(u"select count(*) from 每日结账记录 where 结账日期=:结账日期"_qs, {{u"结账日期"_qs, isoDate(day)}})
             .toLongLong() > 0;
}

// Once today is closed, tomorrow is proposed. Whether tomorrow is itself closed is not checked.
QDate proposedChargeDate(Database& db, const QDate& today) {
  return isTakingsClosed(db, today) ? today.addDays(1) : today;
}

// Only the first matching row is used. With none, found stays false and every other field keeps
// its default.
DeskCustomer loadDeskCustomer(Database& db, const QString& address, const QString& year, const QString& currentYear) {
  const CustomerYearRow row = customerYearRow(address, year, currentYear);
  const ResultTable t = db.select(
      u"select 联系地址,客户姓名,客户单位,联系电话,手机号码,手工编码,客户地区,小区名称,大楼名称,房间号,其他信息,客户类型,"
      "备用1,最后缴纳日期,供热面积,供热标准,热费金额,开户费,优惠比例,减免金额,物业费减免,开户减免 from "_qs +
          row.table + row.where,
      row.params);
  DeskCustomer c;
  if (t.rows.isEmpty()) return c;
  const QVariantList& r = t.rows.first();
  c.found = true;
  c.address = r[0].toString();
  c.name = r[1].toString();
  c.unit = r[2].toString();
  c.telephone = r[3].toString();
  c.mobile = r[4].toString();
  c.manualCode = r[5].toString();
  c.station = r[6].toString();
  c.district = r[7].toString();
  c.building = r[8].toString();
  c.room = r[9].toString();
  c.otherInfo = r[10].toString();
  c.customerType = r[11].toString();
  c.remark = r[12].toString();
  // Stored dates in older formats are normalised to ISO text. Text that is not a date leaves
  // lastPayment unset.
  if (const auto paid = storedDate(r[13])) c.lastPayment = isoDate(*paid);
  c.area = moneyOf(r[14]);
  c.standard = moneyOf(r[15]);
  c.heatingFee = moneyOf(r[16]);
  c.openingFee = moneyOf(r[17]);
  c.discountRatio = moneyOf(r[18]);
  c.reduction = moneyOf(r[19]);
  c.propertyReduction = moneyOf(r[20]);
  c.openingReduction = moneyOf(r[21]);
  return c;
}

// Sorted by number, so items keep a stable order between loads.
QList<DeskItem> openItems(Database& db, const QString& address) {
  const ResultTable t = db.select(u"select "_qs + kItemColumns + u" from 欠费明细表 where 联系地址=:联系地址 order by 编号"_qs,
                                  {{u"联系地址"_qs, address}});
  QList<DeskItem> items;
  for (const QVariantList& r : t.rows) items.append(itemOf(r));
  return items;
}

// The address is part of the key, so another customer's number gives nullopt.
std::optional<DeskItem> openItem(Database& db, const QString& address, qint64 number) {
  const ResultTable t =
      db.select(u"select "_qs + kItemColumns + u" from 欠费明细表 where 编号=:编号 and 联系地址=:联系地址"_qs,
                {{u"编号"_qs, number}, {u"联系地址"_qs, address}});
  if (t.rows.isEmpty()) return std::nullopt;
  return itemOf(t.rows.first());
}

// With onlyNumber, only that item's row is returned, if it still belongs to the address. Otherwise
// all of the customer's rows are returned.
ResultTable openItemGrid(Database& db, const QString& address, std::optional<qint64> onlyNumber) {
  QString sql = u"select 编号,费用名称,交费年度,欠费金额,优惠金额,减免金额,滞纳金 from 欠费明细表 where 联系地址=:联系地址"_qs;
  QVariantMap p{{u"联系地址"_qs, address}};
  if (onlyNumber) {
    sql += u" and 编号=:编号"_qs;
    p.insert(u"编号"_qs, *onlyNumber);
  }
  return db.select(sql + u" order by 编号"_qs, p);
}

// The cutoff column is returned both as text and parsed by storedDate. Cutoff text that is not a
// date gives no parsed date. A missing year row gives nullopt.
std::optional<DeskYear> loadDeskYear(Database& db, const QString& year) {
  const ResultTable t = db.select(
      u"select 开始供暖时间,结束供暖时间,物业收费开始日期,物业收费结束日期,收费截止日期 from 收费年度 where 收费年度=:收费年度"_qs,
      {{u"收费年度"_qs, year}});
  if (t.rows.isEmpty()) return std::nullopt;
  const QVariantList& r = t.rows.first();
  DeskYear y{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(), storedDate(r[4])};
  return y;
}

// The sum is cast to BIGINT so moneyOf receives an integer raw amount. No payments give 0.
Money paidOnItem(Database& db, const QString& address, const QString& year, const QString& feeName) {
  return moneyOf(db.scalar(u"select CAST(coalesce(sum(交费金额),0) AS BIGINT) from 交费明细表 "
                           "where 交费年度=:交费年度 and 费用名称=:费用名称 and 联系地址=:联系地址"_qs,
                           {{u"交费年度"_qs, year}, {u"费用名称"_qs, feeName}, {u"联系地址"_qs, address}}));
}

// The setting with the earliest end date on or after the charge date wins, and ties go to the
// smaller ratio. No setting reads as 0.
Money discountSettingRatio(Database& db, const QString& customerType, const QDate& chargeDate) {
  // Several settings may still hold; the one that ends first applies now.
  return moneyOf(db.scalar(u"select 优惠比率 from 优惠设置 where 客户类型=:客户类型 and 截止日期>=:截止日期 "
                           "order by 截止日期, 优惠比率 limit 1"_qs,
                           {{u"客户类型"_qs, customerType}, {u"截止日期"_qs, isoDate(chargeDate)}}));
}

// For example, fee 333.33 at ratio 0.15 gives 49.9995, which becomes 50.00 at two decimals and is
// then passed to the mode rounding.
Money discountAmountOf(Money fee, Money ratio, const QString& rounding) {
  // Shown with two decimals first, then by the rounding mode, as the window always did.
  const Money twoDecimals = (fee * ratio).rounded(2, RoundMode::HalfAwayFromZero);
  return jingdu_chuli(Exact::of(twoDecimals), rounding);
}

}  // namespace hc
