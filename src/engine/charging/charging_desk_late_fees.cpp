/*
 * Stores day-based late fees for one desk item. Each public function returns early unless the
 * settings charge by days overdue. Otherwise, in one locked write, it looks the item up again by
 * number and address, computes from the stored figures, and writes both the item and its
 * customer-year row. refreshOnTheFlyLateFee replaces the late fee and, when nothing is left owing,
 * moves the item to the settled records. accrueLateFeeOnChoice adds only the increase and records
 * the base it accrued on. execOnItem is the shared single-row write.
 */
#include "engine/charging/charging_desk.h"

#include "engine/charging/accrual_marks.h"
#include "engine/charging/desk_rows.h"
#include "engine/charging/settled_items.h"
#include "engine/core/run_log.h"
#include "engine/customers/item_adjustments.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

// The late fees the charging window stores when it loads an item (rule A) or
// when a customer is chosen from the list (rule B). The item is read again
// under the payment lock, so a payment taken meanwhile on another workstation
// is neither undone nor charged twice.
namespace hc {
namespace {

// Number and address are inserted last, so they override same-named keys in params. Any affected
// count other than one throws DbError and stops the locked write.
void execOnItem(Database& db, const QString& sql, QVariantMap params, const DeskItem& item) {
  params.insert(u"编号"_qs, item.number);
  params.insert(u"联系地址"_qs, item.address);
  if (db.exec(sql, params) != 1) throw DbError(u"欠费记录%1已不存在"_qs.arg(item.number), sql);
}

// A settled item no longer owes: as after a payment, the customer row of its
// year stops owing the opening fee, and owing at all once nothing of the year is left.
void clearFlagsOfSettledItem(Database& db, const DeskItem& item, const CustomerYearRow& customer) {
  // Binds :否 to the literal value 否 for both flag updates.
  const QVariantMap no{{u"否"_qs, u"否"_qs}};
  if (item.isOpeningFee()) updateCustomerYearRow(db, customer, u"是否欠开户费=:否"_qs, no);
  // The count runs after the caller has deleted the item, so that item is not counted. For
  // example, a year with two items, one now settled, leaves 1, and 是否欠费 stays as it was.
  const qint64 left = db.scalar(u"select count(*) from 欠费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度"_qs,
                                {{u"联系地址"_qs, item.address}, {u"交费年度"_qs, item.year}})
                          .toLongLong();
  if (left == 0) updateCustomerYearRow(db, customer, u"是否欠费=:否"_qs, no);
}

}  // namespace

LateFeeRefresh refreshOnTheFlyLateFee(Database& db, const DeskItem& item, const ChargedItem& figures,
                                      const std::optional<QDate>& cutoff, const QDateTime& now,
                                      const LateFeeSettings& settings, const QString& currentYear,
                                      const QString& negativeAction, const QString& negativeRemark) {
  // With other late-fee settings the shown figures come back unchanged and both flags are false.
  if (!settings.byDaysOverdue()) return {item.lateFee, item.arrears, false, false};
  LateFeeRefresh result;
  writeUnderLock(db, LockKey::Payment, [&] {
    // Reset first, so result holds only what this run of the lambda sets.
    result = {};
    const std::optional<DeskItem> stored = openItem(db, item.address, item.number);
    // The item may already have been settled elsewhere. Nothing is written, and lateFee and
    // arrears stay 0.
    if (!stored) {
      result.itemGone = true;
      return QString();
    }
    // Discount and reduction come from the caller's figures. Arrears, fee, payments and
    // adjustments are reread, so a payment taken meanwhile is counted. For example, fee 1000, late
    // fee 30, paid 500 and discount 100 give arrears 430.
    ChargedItem fresh = figures;
    fresh.arrears = stored->arrears;
    fresh.feeAmount = stored->feeAmount;
    fresh.paid = paidOnItem(db, stored->address, stored->year, stored->feeName);
    fresh.adjustments = itemAdjustments(db, stored->address, stored->year, stored->feeName);
    const LateFeeUpdate update = onTheFlyLateFee(fresh, cutoff, now, settings);

    // Opening-fee items keep their late fee in a separate customer column. The customer row is
    // written first, even when the item is then removed. A changed current year throws here,
    // before the item is touched.
    const QString column = stored->isOpeningFee() ? u"开户滞纳金"_qs : u"滞纳金"_qs;
    const CustomerYearRow customer = customerYearRow(stored->address, stored->year, currentYear);
    updateCustomerYearRow(db, customer, column + u"=:滞纳金"_qs, {{u"滞纳金"_qs, update.lateFee.toVariant()}});
    // The delete must come before clearFlagsOfSettledItem, whose count must no longer see this
    // item.
    if (update.arrears.isZero()) {
      execOnItem(db, u"delete from 欠费明细表 where 编号=:编号 and 联系地址=:联系地址"_qs, {}, *stored);
      keepSettledItem(db, *stored, update.lateFee);
      clearFlagsOfSettledItem(db, *stored, customer);
      result.itemRemoved = true;
    } else {
      execOnItem(db, u"update 欠费明细表 set 滞纳金=:滞纳金, 欠费金额=:欠费金额 where 编号=:编号 and 联系地址=:联系地址"_qs,
                 {{u"滞纳金"_qs, update.lateFee.toVariant()}, {u"欠费金额"_qs, update.arrears.toVariant()}}, *stored);
      // Negative arrears are still stored, and are logged under the caller's action and remark.
      if (update.arrears < Money()) xie_rizhi(db, negativeAction, negativeRemark);
    }
    result.lateFee = update.lateFee;
    result.arrears = update.arrears;
    return QString();
  });
  return result;
}

std::optional<LateFeeUpdate> accrueLateFeeOnChoice(Database& db, const DeskItem& item,
                                                   const std::optional<QDate>& lastPayment,
                                                   const std::optional<QDate>& cutoff, const QDateTime& now,
                                                   const LateFeeSettings& settings) {
  // nullopt also means the item is gone, there is nothing to accrue, or the increase is zero. The
  // caller cannot tell these cases apart.
  if (!settings.byDaysOverdue()) return std::nullopt;
  std::optional<LateFeeUpdate> result;
  writeUnderLock(db, LockKey::Payment, [&] {
    result.reset();
    const std::optional<DeskItem> stored = openItem(db, item.address, item.number);
    if (!stored) return QString();
    // The recorded accrual base, if any, replaces the item's arrears as the base. The same base is
    // recorded again afterwards.
    const std::optional<Money> ownBase = ownAccrualBase(db, stored->number, stored->arrears, stored->lateFee);
    const std::optional<LateFeeUpdate> update = accruedLateFee(
        {stored->lateFee, stored->arrears, stored->lastCollected, lastPayment, ownBase}, cutoff, now, settings);
    if (!update) return QString();
    // The increase is added to the stored late fee rather than replacing it, while arrears are set
    // outright. For example, late fee 10 becoming 12 gives an increase of 2, and arrears 500
    // become 502.
    const Money increment = update->lateFee - stored->lateFee;
    // A zero increase writes nothing and records no accrual.
    if (increment.isZero()) return QString();
    execOnItem(db, u"update 欠费明细表 set 滞纳金=coalesce(滞纳金,0)+:增量, 欠费金额=:新欠费 "
                   "where 编号=:编号 and 联系地址=:联系地址"_qs,
               {{u"增量"_qs, increment.toVariant()}, {u"新欠费"_qs, update->arrears.toVariant()}}, *stored);
    rememberAccrual(db, stored->number, ownBase.value_or(stored->arrears), *update);
    if (update->arrears < Money()) xie_rizhi(db, u"产生负数2"_qs, u"地址："_qs + stored->address);
    result = update;
    return QString();
  });
  return result;
}

}  // namespace hc
