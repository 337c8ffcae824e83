#include "engine/years/new_year_items.h"

#include "engine/core/session.h"
#include "engine/core/yes_no.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QString kStopped = u"停供"_qs;
const QString kOccupied = u"占用"_qs;

// The customers of one fee kind, the column holding their amount and the fee name.
struct ItemKind {
  QString feeName;
  QString amount;  // a column of 客户资料
  QString who;     // the condition on 客户资料, over the parameter :状态 or :是
  QString whoValue;
};

QVariantMap parametersOf(const ItemKind& kind, const QString& year) {
  return {{u"交费年度"_qs, year}, {u"费用名称"_qs, kind.feeName}, {u"状态"_qs, kind.whoValue}, {u"是"_qs, yesNo(true)}};
}

// The items of one kind, their year and fee name written by the insert itself,
// then the owing flag of exactly the customers who got one.
void writeItems(Database& db, const ItemKind& kind, const QString& year) {
  const QString charged = u"%1 and %2<>0"_qs.arg(kind.who, kind.amount);
  const QVariantMap p = parametersOf(kind, year);
  db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,费用金额,客户地区,供热面积,供热标准,滞纳金,上次收取滞纳金,"
          "客户类型,小区名称,交费年度,费用名称,减免金额,优惠金额,优惠比例) "
          "select 联系地址,客户姓名,%1,%1,客户地区,供热面积,供热标准,0,0,客户类型,小区名称,:交费年度,:费用名称,0,0,0 "
          "from 客户资料 where %2"_qs.arg(kind.amount, charged),
          p);
  db.exec(u"update 客户资料 set 是否欠费=:是 where %1"_qs.arg(charged), p);
}

const QString kStatusIs = u"当前状态=:状态"_qs;

// The opening fee of each new account as openingFee() computes it.
QString openingFeeSql(const FeeSettings& rules) {
  if (rules.openingFeeByType) {
    const QString typePrice =
        u"coalesce((select t.开户费单价 from 客户类型 t where t.客户类型=客户资料.客户类型 limit 1),0)"_qs;
    return productByModeSql(u"客户资料.供热面积"_qs, typePrice, rules.jisuan_jingdu);
  }
  if (!rules.kaihufei_guding.isZero()) return moneyParameter(u"开户费金额"_qs);
  if (!rules.kaihufei_jiage.isZero())
    return productByModeSql(u"客户资料.供热面积"_qs, moneyParameter(u"开户费价格"_qs), rules.jisuan_jingdu);
  return u"0"_qs;
}

}  // namespace

NewYearFees NewYearFees::fromSession(const Session& session) {
  NewYearFees f;
  f.opening = session.kaihufei == yesNo(true);
  f.stopHeating = session.tinggongfei == yesNo(true);
  f.occupancy = session.zhanyongfei == yesNo(true);
  f.rules = FeeSettings::fromSession(session);
  return f;
}

void resetYearlyMoney(Database& db) {
  db.exec(u"update 客户资料 set 减免金额=0,优惠比例=0,优惠金额=0,已缴费用=0,开户费=0,开户减免=0,滞纳金=0,"
          "最后缴纳日期=null"_qs);
}

void writeHeatingItems(Database& db, const QString& year) {
  writeItems(db, {fee_names::kHeating, u"热费金额"_qs, kStatusIs, kStatusInUse}, year);
}

void writeOpeningItems(Database& db, const QString& year, const FeeSettings& rules) {
  const ItemKind kind{fee_names::kOpening, u"开户费"_qs, u"新开户=:状态"_qs, yesNo(true)};
  QVariantMap p = parametersOf(kind, year);
  p.insert(u"开户费金额"_qs, rules.kaihufei_guding.toVariant());
  p.insert(u"开户费价格"_qs, rules.kaihufei_jiage.toVariant());
  db.exec(u"update 客户资料 set 开户费=coalesce(%1,0) where %2"_qs.arg(openingFeeSql(rules), kind.who), p);
  writeItems(db, kind, year);
}

void writeStopHeatingItems(Database& db, const QString& year, const FeeSettings& rules) {
  const ItemKind kind{fee_names::kStopHeating, u"应收停供费"_qs, kStatusIs, kStopped};
  QVariantMap p = parametersOf(kind, year);
  // As stopHeatingFee(): a fixed amount first, else the percentage; with
  // neither the stored amount stands.
  if (!rules.tinggongfei_jine.isZero()) {
    p.insert(u"停供费金额"_qs, rules.tinggongfei_jine.toVariant());
    db.exec(u"update 客户资料 set 应收停供费=:停供费金额 where %1"_qs.arg(kind.who), p);
  } else if (!rules.tinggongfei_bilv.isZero()) {
    p.insert(u"停供费比率"_qs, rules.tinggongfei_bilv.toVariant());
    const QString fee = percentOfProductByModeSql(u"客户资料.供热标准"_qs, u"客户资料.供热面积"_qs,
                                                  moneyParameter(u"停供费比率"_qs), rules.jisuan_jingdu);
    db.exec(u"update 客户资料 set 应收停供费=coalesce(%1,0) where %2"_qs.arg(fee, kind.who), p);
  }
  writeItems(db, kind, year);
}

void writeOccupancyItems(Database& db, const QString& year) {
  writeItems(db, {fee_names::kOccupancy, u"应收占网费"_qs, kStatusIs, kOccupied}, year);
}

}  // namespace hc
