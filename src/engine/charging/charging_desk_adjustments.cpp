#include "engine/charging/charging_desk.h"

#include "engine/access/stored_rights.h"
#include "engine/charging/counter_amounts.h"
#include "engine/charging/desk_rows.h"
#include "engine/core/run_log.h"
#include "engine/customers/fee_rules.h"
#include "engine/discounts/discount_ratio.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

// The charging window's discount and reduction buttons. Each runs in one
// transaction under the payment lock, so it never interleaves with a payment
// of the same items on another workstation, and checks the items as they are
// then: a refusal writes nothing.
namespace hc {
namespace {

const QString kReductionCaption = u"减免金额"_qs;

// A reduction waives part of what is owed: never a charge, never more than
// the item still owes (the rest would be a refund nobody paid out).
QString reductionRefusal(Money amount, const QList<Money>& arrears) {
  if (amount < Money()) return kReductionCaption + u"不能小于0"_qs;
  if (!isCounterAmount(amount)) return counterAmountRefusal(kReductionCaption, amount);
  for (const Money owed : arrears)
    if (amount > owed)
      return u"减免金额%1超过了欠费金额%2，不能减免"_qs.arg(amount.toString(), owed.toString());
  return {};
}

// The refusal of an operator who lacks the right now, as 登陆 says.
QString rightRefusal(Database& db, const DeskClerk& clerk, int position) {
  return storedRightRefusal(db, clerk.operatorName, kDeskRightColumn, position).value_or(QString());
}

// Adds `amount` of reduction to the customer's items of one fee name and year,
// and to `customerColumn` of the customer row of that year.
QString addReduction(Database& db, const DeskClerk& clerk, const QString& address, const QString& year,
                     const QString& feeName, Money amount, const QString& customerColumn) {
  return writeUnderLock(db, LockKey::Payment, [&] {
    if (QString refused = rightRefusal(db, clerk, kReductionRightPosition); !refused.isEmpty()) return refused;
    const QVariantMap itemKey{{u"联系地址"_qs, address}, {u"交费年度"_qs, year}, {u"费用名称"_qs, feeName}};
    const ResultTable owed = db.select(u"select 欠费金额 from 欠费明细表 "
                                       "where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称"_qs,
                                       itemKey);
    QList<Money> arrears;
    for (const QVariantList& r : owed.rows) arrears.append(moneyOf(r[0]));
    if (const QString refused = reductionRefusal(amount, arrears); !refused.isEmpty()) return refused;
    const QString sql = u"update 欠费明细表 set 减免金额=coalesce(减免金额,0)+:减免金额, 欠费金额=coalesce(欠费金额,0)-:减免金额 "
                        "where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称"_qs;
    QVariantMap p = itemKey;
    p.insert(u"减免金额"_qs, amount.toVariant());
    const int items = db.exec(sql, p);
    // Without the item the customer row must not grow either.
    if (items == 0)
      throw DbError(u"客户“%1”%2年度的%3欠费记录已不存在（可能其他工作站刚收过费），请重新加载欠费记录"_qs.arg(
                        address, year, feeName),
                    sql);
    updateCustomerYearRow(db, customerYearRow(address, year, clerk.currentYear),
                          u"%1=coalesce(%1,0)+:减免金额"_qs.arg(customerColumn), {{u"减免金额"_qs, amount.toVariant()}});
    writeRunLog(db, clerk.operatorName, u"收费减免"_qs,
                u"%1 %2年度%3 减免金额：%4"_qs.arg(address, year, feeName, amount.toString()));
    return QString();
  });
}

// Which items of the year a discount is given to.
enum class DiscountScope {
  AllItems,           // the clerk's ratio replaces whatever the items had
  ItemsWithoutOne,    // a setting fills in only where nothing was given yet
};

// Gives `ratio` to the customer's items of `year` in scope (an opening fee 0)
// and logs each change under `action`. Runs inside the caller's transaction.
void giveDiscount(Database& db, const DeskClerk& clerk, const QString& address, const QString& year, Money ratio,
                  const QString& rounding, DiscountScope scope, const QString& action) {
  QString sql = u"select 编号,费用名称,费用金额,欠费金额,优惠金额 from 欠费明细表 "
                "where 联系地址=:联系地址 and 交费年度=:交费年度"_qs;
  if (scope == DiscountScope::ItemsWithoutOne)
    sql += u" and 费用名称<>:开户费 and coalesce(优惠比例,0)=0 and coalesce(优惠金额,0)=0"_qs;
  QVariantMap p{{u"联系地址"_qs, address}, {u"交费年度"_qs, year}};
  if (scope == DiscountScope::ItemsWithoutOne) p.insert(u"开户费"_qs, fee_names::kOpening);
  const ResultTable items = db.select(sql + u" order by 编号"_qs, p);
  // Per item, not one statement: the two-step rounding of discountAmountOf
  // (two decimals, then the mode) has no exact counterpart in SQL, and a
  // customer has only a handful of items in a year.
  const QString update =
      u"update 欠费明细表 set 优惠比例=:优惠比例, 优惠金额=:优惠金额, 欠费金额=:欠费金额 "
      "where 编号=:编号 and 联系地址=:联系地址"_qs;
  std::optional<Money> customerDiscount;
  for (const QVariantList& r : items.rows) {
    const QString feeName = r[1].toString();
    const bool opening = feeName == fee_names::kOpening;
    const Money newRatio = opening ? Money() : ratio;
    const Money oldDiscount = moneyOf(r[4]);
    const Money newDiscount = opening ? Money() : discountAmountOf(moneyOf(r[2]), ratio, rounding);
    const Money arrears = moneyOf(r[3]) - (newDiscount - oldDiscount);
    if (db.exec(update, {{u"优惠比例"_qs, newRatio.toVariant()},
                         {u"优惠金额"_qs, newDiscount.toVariant()},
                         {u"欠费金额"_qs, arrears.toVariant()},
                         {u"编号"_qs, r[0]},
                         {u"联系地址"_qs, address}}) != 1)
      throw DbError(u"欠费记录%1已不存在"_qs.arg(r[0].toLongLong()), update);
    if (!opening) customerDiscount = newDiscount;
    if (newDiscount != oldDiscount)
      writeRunLog(db, clerk.operatorName, action,
                  u"%1 %2年度%3 优惠比例：%4 优惠金额：%5（原%6）"_qs.arg(address, year, feeName, newRatio.toString(),
                                                                  newDiscount.toString(), oldDiscount.toString()));
  }
  // The customer row shows the year's discount; an opening fee alone has none to show.
  if (customerDiscount)
    updateCustomerYearRow(db, customerYearRow(address, year, clerk.currentYear),
                          u"优惠比例=:优惠比例, 优惠金额=:优惠金额"_qs,
                          {{u"优惠比例"_qs, ratio.toVariant()}, {u"优惠金额"_qs, customerDiscount->toVariant()}});
}

}  // namespace

QString applyYearDiscount(Database& db, const DeskClerk& clerk, const QString& address, const QString& year,
                          Money ratio, const QString& rounding) {
  if (!isDiscountRatio(ratio)) return discountRatioRefusal(u"全年优惠比例"_qs);
  return writeUnderLock(db, LockKey::Payment, [&] {
    if (QString refused = rightRefusal(db, clerk, kDiscountRightPosition); !refused.isEmpty()) return refused;
    giveDiscount(db, clerk, address, year, ratio, rounding, DiscountScope::AllItems, u"收费优惠"_qs);
    return QString();
  });
}

QString applyDiscountSetting(Database& db, const DeskClerk& clerk, const QString& address, const QString& year,
                             const QDate& chargeDate, const QString& rounding) {
  if (year != clerk.currentYear) return QString();  // settings are for the current year's fees
  return writeUnderLock(db, LockKey::Payment, [&] {
    const QString type = db.scalar(u"select 客户类型 from 客户资料 where 联系地址=:联系地址"_qs,
                                   {{u"联系地址"_qs, address}})
                             .toString();
    const Money ratio = discountSettingRatio(db, type, chargeDate);
    if (ratio.isZero()) return QString();
    // A setting stored before ratios were checked is named rather than applied.
    if (!isDiscountRatio(ratio)) return discountRatioRefusal(u"优惠设置的优惠比率"_qs);
    giveDiscount(db, clerk, address, year, ratio, rounding, DiscountScope::ItemsWithoutOne, u"优惠设置优惠"_qs);
    return QString();
  });
}

QString addItemReduction(Database& db, const DeskClerk& clerk, const QString& address, const QString& year,
                         const QString& feeName, Money amount) {
  const QString column = feeName == fee_names::kProperty ? u"物业费减免"_qs : u"减免金额"_qs;
  return addReduction(db, clerk, address, year, feeName, amount, column);
}

QString addOpeningFeeReduction(Database& db, const DeskClerk& clerk, const QString& address, const QString& year,
                               Money amount) {
  return addReduction(db, clerk, address, year, fee_names::kOpening, amount, u"开户减免"_qs);
}

}  // namespace hc
