#include "engine/years/new_year_items.h"

#include "engine/core/session.h"
#include "engine/core/yes_no.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"

namespace hc {
namespace {

// One fee kind: the customers it concerns, the 客户资料 column holding their
// amount, and what prepareCustomerRows sets that column to (empty: kept).
struct ItemKind {
  QString feeName;
  QString who;
  QString amount;
  QString newAmount;
};

// The opening fee of a new account as openingFee() computes it.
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

// The stop fee as stopHeatingFee() computes it: a fixed amount first, else the
// percentage; with neither the stored amount stands (empty).
QString stopFeeSql(const FeeSettings& rules) {
  if (!rules.tinggongfei_jine.isZero()) return moneyParameter(u"停供费金额"_qs);
  if (!rules.tinggongfei_bilv.isZero())
    return percentOfProductByModeSql(u"客户资料.供热标准"_qs, u"客户资料.供热面积"_qs, moneyParameter(u"停供费比率"_qs),
                                     rules.jisuan_jingdu);
  return {};
}

QList<ItemKind> kindsOf(const NewYearFees& f) {
  QList<ItemKind> kinds{{fee_names::kHeating, u"当前状态=:使用"_qs, u"热费金额"_qs, {}}};
  if (f.opening)
    kinds.append({fee_names::kOpening, u"新开户=:是"_qs, u"开户费"_qs, u"coalesce(%1,0)"_qs.arg(openingFeeSql(f.rules))});
  if (f.stopHeating) {
    const QString fee = stopFeeSql(f.rules);
    kinds.append({fee_names::kStopHeating, u"当前状态=:停供"_qs, u"应收停供费"_qs,
                  fee.isEmpty() ? QString() : u"coalesce(%1,0)"_qs.arg(fee)});
  }
  if (f.occupancy) kinds.append({fee_names::kOccupancy, u"当前状态=:占用"_qs, u"应收占网费"_qs, {}});
  return kinds;
}

QVariantMap parametersOf(const NewYearFees& f) {
  return {{u"使用"_qs, kStatusInUse},
          {u"停供"_qs, u"停供"_qs},
          {u"占用"_qs, u"占用"_qs},
          {u"是"_qs, yesNo(true)},
          {u"否"_qs, yesNo(false)},
          {u"开户费金额"_qs, f.rules.kaihufei_guding.toVariant()},
          {u"开户费价格"_qs, f.rules.kaihufei_jiage.toVariant()},
          {u"停供费金额"_qs, f.rules.tinggongfei_jine.toVariant()},
          {u"停供费比率"_qs, f.rules.tinggongfei_bilv.toVariant()}};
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

QStringList newYearFeeNames(const NewYearFees& fees) {
  QStringList names;
  for (const ItemKind& k : kindsOf(fees)) names.append(k.feeName);
  return names;
}

void prepareCustomerRows(Database& db, const NewYearFees& fees) {
  QStringList sets{u"减免金额=0,优惠比例=0,优惠金额=0,已缴费用=0,开户减免=0,滞纳金=0,开户滞纳金=0,最后缴纳日期=null"_qs};
  QStringList charged;
  QString owesOpeningFee = u"1=0"_qs;
  bool openingSet = false;
  // Every expression reads the row as it was, so the flags use the new amounts themselves.
  for (const ItemKind& k : kindsOf(fees)) {
    const QString amount = k.newAmount.isEmpty() ? k.amount : k.newAmount;
    if (!k.newAmount.isEmpty()) {
      sets.append(u"%1=case when %2 then %3 else %4 end"_qs.arg(k.amount, k.who, k.newAmount,
                                                                 k.feeName == fee_names::kOpening ? u"0"_qs : k.amount));
      openingSet = openingSet || k.feeName == fee_names::kOpening;
    }
    charged.append(u"(%1 and %2<>0)"_qs.arg(k.who, amount));
    if (k.feeName == fee_names::kOpening) owesOpeningFee = charged.last();
  }
  if (!openingSet) sets.append(u"开户费=0"_qs);
  // Owing the opening fee means having the year's opening-fee item, as a saved customer does.
  sets.append(u"是否欠开户费=case when %1 then :是 else :否 end"_qs.arg(owesOpeningFee));
  sets.append(u"是否欠费=case when %1 then :是 else 是否欠费 end"_qs.arg(charged.join(u" or "_qs)));
  db.exec(u"update 客户资料 set "_qs + sets.join(u','), parametersOf(fees));
}

void writeItems(Database& db, const QString& year, const QString& feeName, const NewYearFees& fees) {
  for (const ItemKind& k : kindsOf(fees)) {
    if (k.feeName != feeName) continue;
    QVariantMap p = parametersOf(fees);
    p.insert(u"交费年度"_qs, year);
    p.insert(u"费用名称"_qs, feeName);
    // SQLite fills the items' address index leaf by leaf when the rows come in
    // address order, and reads them so along the customers' address index.
    // PostgreSQL would sort the selected rows on disk first, which costs more
    // than the order saves it.
    const QString order = db.dialect().isPostgres() ? QString() : u" order by 联系地址"_qs;
    db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,欠费金额,费用金额,客户地区,供热面积,供热标准,滞纳金,上次收取滞纳金,"
            "客户类型,小区名称,交费年度,费用名称,减免金额,优惠金额,优惠比例) "
            "select 联系地址,客户姓名,%1,%1,客户地区,供热面积,供热标准,0,0,客户类型,小区名称,:交费年度,:费用名称,0,0,0 "
            "from 客户资料 where %2 and %1<>0"_qs.arg(k.amount, k.who) + order,
            p);
  }
}

}  // namespace hc
