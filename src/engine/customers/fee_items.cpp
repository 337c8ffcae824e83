#include "engine/customers/fee_items.h"

#include <QVariantMap>

#include "engine/core/run_log.h"
#include "engine/core/yes_no.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {


// What the year's payments of the customer allow.
struct YearPayments {
  Money otherThanProperty;  // sum of every fee name but "物业费"
  Money heating;            // sum of "供暖年费"
  bool anyProperty = false; // a "物业费" payment row exists
};

YearPayments readYearPayments(Database& db, const QString& address, const QString& year) {
  const ResultTable t = db.select(
      u"select cast(coalesce(sum(case when 费用名称<>:物业费 then 交费金额 else 0 end),0) as bigint),"
      "cast(coalesce(sum(case when 费用名称=:供暖年费 then 交费金额 else 0 end),0) as bigint),"
      "coalesce(sum(case when 费用名称=:物业费 then 1 else 0 end),0) "
      "from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度"_qs,
      {{u"物业费"_qs, fee_names::kProperty}, {u"供暖年费"_qs, fee_names::kHeating},
       {u"联系地址"_qs, address}, {u"交费年度"_qs, year}});
  const QVariantList& row = t.rows.first();
  return {Money::fromRaw(row[0].toLongLong()), Money::fromRaw(row[1].toLongLong()), row[2].toLongLong() > 0};
}

struct PlannedItem {
  QString name;
  Money amount;
  bool announced = true;  // shows its "生成…" message
};

// The items the save leaves for the year, in the order of their messages.
struct Plan {
  QList<PlannedItem> items;
  bool keepPaidHeatingItem = false;  // a paid heating fee is neither deleted nor rewritten

  const PlannedItem* find(const QString& name) const {
    for (const PlannedItem& item : items)
      if (item.name == name) return &item;
    return nullptr;
  }
  Money amountOf(const QString& name) const {
    const PlannedItem* item = find(name);
    return item ? item->amount : Money();
  }
  // 是否欠费: a non-zero heating, stop-heating, withdrawal or occupancy fee.
  bool owes() const {
    for (const PlannedItem& item : items)
      if (item.name != fee_names::kOpening && !item.amount.isZero()) return true;
    return false;
  }
};

Plan planItems(const FeeItemsRequest& r, const FeeSettings& s, Money typeOpeningPrice, const YearPayments& paid) {
  Plan plan;
  if (r.chargeYear.isEmpty()) return plan;
  const CustomerEntry& e = r.entry;
  const bool isNew = !r.opening.has_value();
  const bool inUse = e.status == kStatusInUse;

  std::optional<PlannedItem> opening, heating;
  QList<PlannedItem> statusFees;
  if (r.boxes.openingFee) opening = PlannedItem{fee_names::kOpening, openingFee(e.area, typeOpeningPrice, s)};
  // Only "使用" carries the heating fee; the other three fees belong to the other statuses.
  if (!inUse) {
    auto add = [&](bool ticked, const QString& name, Money amount) {
      // A new customer is told only of amounts that are not zero.
      if (ticked) statusFees.append({name, amount, !isNew || !amount.isZero()});
    };
    add(r.boxes.stopHeating, fee_names::kStopHeating, stopHeatingFee(e.area, e.standard, s));
    add(r.boxes.withdrawal, fee_names::kWithdrawal, withdrawalFee(e.area, e.standard, s));
    add(r.boxes.occupancy, fee_names::kOccupancy, occupancyFee(e.area, e.standard, s));
  }
  plan.keepPaidHeatingItem = !paid.heating.isZero();
  if (inUse && !plan.keepPaidHeatingItem) {
    const Money amount = heatingItemAmount(e.heatingFee, s);
    if (!amount.isZero()) heating = PlannedItem{fee_names::kHeating, amount};
  }

  if (isNew) {
    if (heating) plan.items.append(*heating);
    plan.items += statusFees;
    if (opening) plan.items.append(*opening);
  } else {
    if (opening) plan.items.append(*opening);
    plan.items += statusFees;
    if (heating) plan.items.append(*heating);
  }
  return plan;
}

QString generatedMessage(const PlannedItem& item, bool yearEdit) {
  // The customer window's heating-fee message has never carried "元"; the year edit's does.
  const QString unit = item.name == fee_names::kHeating && !yearEdit ? QString() : u"元"_qs;
  return u"生成"_qs + item.amount.toString() + unit + item.name;
}

// Removes the year's items that the save does not keep, and any second row of
// a kept fee name. "物业费" is never removed here.
void deleteItemsNotKept(Database& db, const FeeItemsRequest& r, const Plan& plan) {
  QVariantMap p{{u"联系地址"_qs, r.entry.address}, {u"交费年度"_qs, r.chargeYear}, {u"物业费"_qs, fee_names::kProperty}};
  QStringList kept;
  auto keep = [&](const QString& name) {
    const QString parameter = u"保留%1"_qs.arg(kept.size());
    kept.append(u':' + parameter);
    p.insert(parameter, name);
  };
  for (const PlannedItem& item : plan.items) keep(item.name);
  if (plan.keepPaidHeatingItem) keep(fee_names::kHeating);

  QString sql = u"delete from 欠费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称<>:物业费"_qs;
  if (!kept.isEmpty()) {
    sql += u" and (费用名称 not in (%1) or 编号>(select min(b.编号) from 欠费明细表 b where b.联系地址=欠费明细表.联系地址 "
           "and b.交费年度=欠费明细表.交费年度 and b.费用名称=欠费明细表.费用名称))"_qs.arg(kept.join(u','));
  }
  db.exec(sql, p);
}

// Writes one item as if new: the amount charged and owed, no late fee, no
// reduction or discount. The row of that name is updated in place when there is one.
void writeItem(Database& db, const FeeItemsRequest& r, const PlannedItem& item) {
  const CustomerEntry& e = r.entry;
  const QVariantMap p{{u"联系地址"_qs, e.address},   {u"客户姓名"_qs, e.name},        {u"客户地区"_qs, e.region},
                      {u"小区名称"_qs, e.district},  {u"客户类型"_qs, e.type},        {u"交费年度"_qs, r.chargeYear},
                      {u"费用名称"_qs, item.name},   {u"金额"_qs, item.amount.toVariant()},  {u"供热面积"_qs, e.area.toVariant()},
                      {u"供热标准"_qs, e.standard.toVariant()}};
  const int updated = db.exec(
      u"update 欠费明细表 set 客户姓名=:客户姓名,客户地区=:客户地区,小区名称=:小区名称,客户类型=:客户类型,"
      "欠费金额=:金额,费用金额=:金额,供热面积=:供热面积,供热标准=:供热标准,滞纳金=0,上次收取滞纳金=0,"
      "减免金额=0,优惠金额=0,优惠比例=0 "
      "where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称"_qs,
      p);
  if (updated == 0) insertFeeItem(db, e, r.chargeYear, item.name, item.amount);
}

// The fee columns of the customer row follow the items just written.
void updateCustomerRow(Database& db, const FeeItemsRequest& r, const Plan& plan) {
  const bool isNew = !r.opening.has_value();
  const PlannedItem* opening = plan.find(fee_names::kOpening);
  QVariantMap p{{u"联系地址"_qs, r.entry.address},
                {u"交费年度"_qs, r.chargeYear},
                {u"是否欠费"_qs, yesNo(plan.owes())},
                {u"新开户"_qs, yesNo(r.boxes.newAccount)},
                {u"是否欠开户费"_qs, yesNo(opening != nullptr)},
                {u"开户费"_qs, (plan.amountOf(fee_names::kOpening)).toVariant()},
                {u"应收停供费"_qs, (plan.amountOf(fee_names::kStopHeating)).toVariant()},
                {u"应收撤网费"_qs, (plan.amountOf(fee_names::kWithdrawal)).toVariant()},
                {u"应收占网费"_qs, (plan.amountOf(fee_names::kOccupancy)).toVariant()}};
  QStringList sets{u"是否欠费=:是否欠费"_qs,     u"已缴费用=(select coalesce(sum(交费金额),0) from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度)"_qs,           u"新开户=:新开户"_qs,
                   u"是否欠开户费=:是否欠开户费"_qs, u"开户费=:开户费"_qs,       u"应收停供费=:应收停供费"_qs,
                   u"应收撤网费=:应收撤网费"_qs, u"应收占网费=:应收占网费"_qs};
  // The opening date moves only when an account is opened now.
  if (opening || (isNew && r.boxes.newAccount)) {
    sets.append(u"开户日期=:开户日期"_qs);
    p.insert(u"开户日期"_qs, isoDate(r.today.isValid() ? r.today : QDate::currentDate()));
  }
  // A new status starts without the old one's discounts and reductions.
  if (isNew || r.opening->status != r.entry.status) sets.append(u"减免金额=0,优惠金额=0,优惠比例=0"_qs);
  if (isNew) sets.append(u"滞纳金=0,开户滞纳金=0"_qs);

  const int updated = db.exec(u"update 客户资料 set "_qs + sets.join(u',') + u" where 联系地址=:联系地址"_qs, p);
  if (updated != 1) throw std::logic_error(u"客户资料中找不到联系地址为“%1”的客户"_qs.arg(r.entry.address).toStdString());
}

}  // namespace

void insertFeeItem(Database& db, const CustomerEntry& e, const QString& year, const QString& feeName, Money amount) {
  db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,客户地区,交费年度,费用名称,费用金额,供热面积,供热标准,"
          "滞纳金,上次收取滞纳金,客户类型,小区名称,减免金额,优惠金额,优惠比例) values (:联系地址,:客户姓名,:金额,:客户地区,"
          ":交费年度,:费用名称,:金额,:供热面积,:供热标准,0,0,:客户类型,:小区名称,0,0,0)"_qs,
          {{u"联系地址"_qs, e.address}, {u"客户姓名"_qs, e.name}, {u"客户地区"_qs, e.region},
           {u"小区名称"_qs, e.district}, {u"客户类型"_qs, e.type}, {u"交费年度"_qs, year},
           {u"费用名称"_qs, feeName}, {u"金额"_qs, amount.toVariant()}, {u"供热面积"_qs, e.area.toVariant()},
           {u"供热标准"_qs, e.standard.toVariant()}});
}

Money customerTypeOpeningFeePrice(Database& db, const QString& type) {
  return Money::fromRaw(
      db.scalar(u"select 开户费单价 from 客户类型 where 客户类型=:客户类型"_qs, {{u"客户类型"_qs, type}}).toLongLong());
}

FeeItemsResult regenerateFeeItems(Database& db, const FeeItemsRequest& r, const FeeSettings& s) {
  if (db.transactionDepth() == 0) throw std::logic_error("regenerateFeeItems needs the caller's transaction");
  // A payment of this customer waits for the save, and the save sees every payment made before it.
  AdvisoryLock paymentLock(db, LockKey::Payment);

  const CustomerEntry& e = r.entry;
  const bool hasYear = !r.chargeYear.isEmpty();
  const YearPayments paid = hasYear ? readYearPayments(db, e.address, r.chargeYear) : YearPayments{};
  if (!paid.otherThanProperty.isZero())
    throw FeeItemsRefused(u"该客户%1年度已经收取了费用，不能重新生成费用，请重新打开该客户后再修改"_qs.arg(r.chargeYear));
  const bool propertyTotalChanged = r.opening && r.opening->propertyFeeTotal != e.propertyFeeTotal;
  if (propertyTotalChanged && paid.anyProperty) throw FeeItemsRefused(u"该客户已经收取物业费，不允许修改物业费总额"_qs);

  const Money typeOpeningPrice = r.boxes.openingFee && s.openingFeeByType && hasYear
                                     ? customerTypeOpeningFeePrice(db, e.type)
                                     : Money();
  const Plan plan = planItems(r, s, typeOpeningPrice, paid);

  updateCustomerRow(db, r, plan);
  FeeItemsResult result;
  if (hasYear) {
    deleteItemsNotKept(db, r, plan);
    for (const PlannedItem& item : plan.items) {
      writeItem(db, r, item);
      if (item.announced) result.messages.append(generatedMessage(item, r.yearEdit));
    }
    // A customer without a property-fee item of the year is left without one.
    if (propertyTotalChanged) {
      db.exec(u"update 欠费明细表 set 欠费金额=:金额,费用金额=:金额 "
              "where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:物业费"_qs,
              {{u"金额"_qs, e.propertyFeeTotal.toVariant()}, {u"联系地址"_qs, e.address},
               {u"交费年度"_qs, r.chargeYear}, {u"物业费"_qs, fee_names::kProperty}});
    }
  }

  if (r.opening && e.heatingFee != r.opening->heatingFee && !e.heatingFee.isZero() &&
      e.heatingFee < r.opening->heatingFee) {
    const RunLogLine line =
        r.yearEdit ? RunLogLine{u"产生负数6"_qs, {}}
                   : RunLogLine{u"产生负数1"_qs, u"原收费金额是："_qs + r.opening->heatingFee.toString() +
                                                  u"现收费金额是："_qs + e.heatingFee.toString()};
    writeRunLog(db, r.operatorName, line.xingwei, line.beizhu);
    result.runLog.append(line);
  }
  return result;
}

}  // namespace hc
