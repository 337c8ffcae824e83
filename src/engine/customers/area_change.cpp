/*
 * Changes a customer's heated area for one charge year, or undoes the latest change, and keeps the
 * row's area and heating fee, the year's heating-fee item and the 面积变更记录 log in step. changeArea
 * and deleteAreaChange both do their work inside writeUnderLock on the customer-rows lock, take
 * the payment lock inside it, check the stored right, and then pass the row to moveArea, which
 * reads, checks and rewrites it. The log insert or delete comes only after moveArea succeeds.
 * yearRow picks the current or the archived table. The two text helpers at the end do the window's
 * typed sums and never touch the database.
 */
#include "engine/customers/area_change.h"

#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

// The customer row a change of a year works on: the current row for the
// current charge year, the archived row of the year otherwise.
struct YearRow {
  QString table;
  QString condition;
  // Always carries 年度, even for 客户资料 whose condition ignores it, because paidInYear's query and
  // moveArea's messages read the year from here.
  QVariantMap key;
  bool current = false;
};

// Only an exact text match with the session's current year selects 客户资料. Any other year goes to
// 历史客户资料, and a year with no archived row is refused later by moveArea.
YearRow yearRow(const QString& address, const QString& year, const Session& s) {
  if (year == s.dangqian_niandu)
    return {u"客户资料"_qs, u"联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}, {u"年度"_qs, year}}, true};
  return {u"历史客户资料"_qs, u"联系地址=:联系地址 and 年度=:年度"_qs,
          {{u"联系地址"_qs, address}, {u"年度"_qs, year}}, false};
}

// Stored amounts are Money's raw integer units. A null QVariant gives 0 raw units, which is zero
// money.
Money moneyOf(const QVariant& v) { return Money::fromRaw(v.toLongLong()); }

// moveArea's result: when refusal is non-empty, name and moved are left empty.
struct Move {
  QString refusal;
  QString name;  // 客户姓名 of the row
  Money moved;
};

QString statusRefusal(const Session& s, const QString& status) {
  return s.dangqian_niandu +
         u"年度已经创建，该客户状态不是使用，请进行如下操作：1：在客户资料里修改为使用状态。2：修改面积。3：修改该客户状态为："_qs +
         status;
}

// A year with no payments sums to NULL, which moneyOf turns into zero, so the customer counts as
// unpaid. Payments that net to exactly zero also count as unpaid.
bool paidInYear(Database& db, const YearRow& row) {
  const QVariant paid = db.scalar(
      u"select CAST(sum(交费金额) AS BIGINT) from 交费明细表 where 联系地址=:联系地址 and 交费年度=:年度"_qs, row.key);
  return !moneyOf(paid).isZero();
}

// Inside the locked transaction: the checks of the row, then the row from
// `expected` to `target` and the heating-fee item by the fee's difference.
// `stale` (%1 = the row's area) refuses a row that no longer holds `expected`.
// A refusal after a write is rolled back by the caller's transaction.
Move moveArea(Database& db, const YearRow& row, Money expected, Money target, const QString& stale,
              const Session& s) {
  // The column order here (0 name, 1 status, 2 area, 3 standard) is what the r.at() indexes below
  // rely on.
  const ResultTable found = db.select(
      u"select 客户姓名,当前状态,供热面积,供热标准 from %1 where %2"_qs.arg(row.table, row.condition), row.key);
  if (found.rowCount() == 0)
    return {row.key.value(u"年度"_qs).toString() + u"年度没有该客户的资料（可能已被其他工作站删除）"_qs, {}, {}};
  const QVariantList& r = found.rows.first();
  const QString status = r.at(1).toString();
  if (status != kStatusInUse) return {statusRefusal(s, status), {}, {}};
  const QString year = row.key.value(u"年度"_qs).toString();
  // The paid check applies only to the current row. An archived year is changed whatever was paid.
  if (row.current && paidInYear(db, row)) return {year + u"年度该客户已经交过费用了，无法进行面积变更"_qs, {}, {}};
  const Money area = moneyOf(r.at(2));
  // This compares against what the caller expects, before any write, so a change made meanwhile at
  // another workstation is refused instead of overwritten.
  if (area != expected) return {stale.arg(area.toString()), {}, {}};

  const Money standard = moneyOf(r.at(3));
  const FeeSettings settings = FeeSettings::fromSession(s);
  const Money fee = heatingFee(target, standard, settings);
  // Each fee is computed whole and the two are subtracted. If the fee at the old area is 2000.00
  // and at the new one 2400.00, moved is 400.00 and both item columns grow by 400.00. A smaller
  // area gives a negative moved that lowers them.
  const Money moved = fee - heatingFee(area, standard, settings);
  QVariantMap p = row.key;
  p.insert(u"供热面积"_qs, target.toVariant());
  p.insert(u"热费金额"_qs, fee.toVariant());
  db.exec(u"update %1 set 供热面积=:供热面积,热费金额=:热费金额 where %2"_qs.arg(row.table, row.condition), p);
  // When the fees are equal, no item is needed. A year without a heating-fee item can still take a
  // change that leaves the fee unchanged.
  if (!moved.isZero()) {
    p.insert(u"钱"_qs, moved.toVariant());
    p.insert(u"费用名称"_qs, fee_names::kHeating);
    const int items = db.exec(u"update 欠费明细表 set 欠费金额=欠费金额+:钱,费用金额=费用金额+:钱 "
                              "where 联系地址=:联系地址 and 交费年度=:年度 and 费用名称=:费用名称"_qs,
                              p);
    // exec returns the number of rows it changed. Zero or several items leave the already-updated
    // row to the caller's rollback.
    if (items == 0) return {year + u"年度该客户没有供暖年费记录，面积变更的钱无处可记，无法进行面积变更"_qs, {}, {}};
    if (items > 1) return {year + u"年度该客户有多条供暖年费记录，无法进行面积变更"_qs, {}, {}};
  }
  return {{}, r.at(0).toString(), moved};
}

// Used for every std::overflow_error thrown by Money arithmetic during the locked work.
const QString kTooLarge = u"面积太大，算出的热费超出了金额的范围，请输入正确的面积"_qs;

AreaChangeOutcome refused(const QString& message) { return {AreaChangeOutcome::Kind::Refused, message, {}, {}}; }

// An empty string means the user holds the right.
QString areaChangeRightRefusal(Database& db, const Session& s) {
  return storedRightRefusal(db, s.yonghuming, kAreaChangeRightColumn, kAreaChangeRightPosition).value_or(QString());
}

}  // namespace

// The checks before the lock compare the typed area with shownArea, not the stored one. For
// example, typing 80 when 80 is shown is refused here, and moveArea later checks that the row
// still holds 80.
AreaChangeOutcome changeArea(Database& db, const AreaChangeRequest& request, const Session& s) {
  using Kind = AreaChangeOutcome::Kind;
  if (request.year.isEmpty()) return refused(u"没有收费年度，无法进行面积变更"_qs);
  const std::optional<Money> target = Money::parse(request.newArea);
  if (!target || *target <= Money()) return refused(u"变更后面积不正确，请输入正确的面积"_qs);
  if (*target == request.shownArea) return refused(u"变更后面积与原供热面积相同，无需变更"_qs);
  const YearRow row = yearRow(request.address, request.year, s);
  try {
    Move move;
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      // A payment at another workstation comes before the paid check or after the change.
      AdvisoryLock paymentLock(db, LockKey::Payment);
      if (QString noRight = areaChangeRightRefusal(db, s); !noRight.isEmpty()) return noRight;
      move = moveArea(db, row, request.shownArea, *target,
                      u"该客户的供热面积已经变为%1（可能已被其他工作站修改），请重新打开窗口后再变更"_qs, s);
      if (!move.refusal.isEmpty()) return move.refusal;
      // The log uses the shown area as the old value and target − shown as the change. For
      // example, 80 → 95.5 logs 15.5.
      db.exec(u"insert into 面积变更记录 (姓名,联系地址,变更前面积,变更后面积,变更面积,变更年度,变更日期,备注) "
              "values (:姓名,:联系地址,:变更前面积,:变更后面积,:变更面积,:变更年度,:变更日期,:备注)"_qs,
              {{u"姓名"_qs, move.name},
               {u"联系地址"_qs, request.address},
               {u"变更前面积"_qs, request.shownArea.toVariant()},
               {u"变更后面积"_qs, target->toVariant()},
               {u"变更面积"_qs, (*target - request.shownArea).toVariant()},
               {u"变更年度"_qs, request.year},
               {u"变更日期"_qs, isoDateTime(request.changedAt)},
               {u"备注"_qs, request.remark}});
      return {};
    });
    if (!refusal.isEmpty()) return refused(refusal);
    return {Kind::Done, {}, *target, move.moved};
  } catch (const DbError& e) {
    return {Kind::Failed, u"面积变更失败："_qs + e.message(), {}, {}};
  } catch (const std::overflow_error&) {
    return refused(kTooLarge);
  }
}

// Runs the change in reverse: the record's after-area is expected, and its before-area becomes the
// target, with the same status, paid and stale checks.
AreaChangeOutcome deleteAreaChange(Database& db, qint64 id, const Session& s) {
  using Kind = AreaChangeOutcome::Kind;
  try {
    Move move;
    Money restored;
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      AdvisoryLock paymentLock(db, LockKey::Payment);
      if (QString noRight = areaChangeRightRefusal(db, s); !noRight.isEmpty()) return noRight;
      const QVariantMap key{{u"Id"_qs, id}};
      const ResultTable record =
          db.select(u"select 联系地址,变更年度,变更前面积,变更后面积 from 面积变更记录 where Id=:Id"_qs, key);
      if (record.rowCount() == 0) return u"该面积变更记录已经不存在了（可能已被其他工作站删除）"_qs;
      const QVariantList& r = record.rows.first();
      const QString address = r.at(0).toString();
      // Ties on 变更日期 go to the higher Id. Of two records with the same timestamp, only the
      // later-inserted one can be deleted.
      const QVariant latest = db.scalar(
          u"select Id from 面积变更记录 where 联系地址=:联系地址 order by 变更日期 desc, Id desc limit 1"_qs,
          {{u"联系地址"_qs, address}});
      if (latest.toLongLong() != id) return u"只能删除该客户最后一次的面积变更记录，请先删除它之后的记录"_qs;
      restored = moneyOf(r.at(2));
      // The year's table is chosen now, not when the change was made. A record from a year that
      // has since stopped being current reverts the archived row.
      move = moveArea(db, yearRow(address, r.at(1).toString(), s), moneyOf(r.at(3)), restored,
                      u"该客户现在的供热面积%1已不是这条记录的变更后面积，无法删除"_qs, s);
      if (!move.refusal.isEmpty()) return move.refusal;
      // The record goes only after the row and item are back, so a refused undo keeps the record.
      db.exec(u"delete from 面积变更记录 where Id=:Id"_qs, key);
      return {};
    });
    if (!refusal.isEmpty()) return refused(refusal);
    return {Kind::Done, {}, restored, move.moved};
  } catch (const DbError& e) {
    return {Kind::Failed, u"删除面积变更记录失败："_qs + e.message(), {}, {}};
  } catch (const std::overflow_error&) {
    return refused(kTooLarge);
  }
}

ResultTable areaChangeRecords(Database& db, const QString& address) {
  // The key under a name both engines spell alike.
  return db.select(u"select Id as 编号,姓名,联系地址,变更前面积,变更后面积,变更面积,变更年度,变更日期,备注 "
                   "from 面积变更记录 where 联系地址=:联系地址 order by 变更日期, Id"_qs,
                   {{u"联系地址"_qs, address}});
}

namespace {

// a ± b of two typed amounts as text; empty while either is no number or the
// result is out of range.
QString typedSum(const QString& a, const QString& b, bool subtract) {
  const std::optional<Money> x = Money::parse(a);
  const std::optional<Money> y = Money::parse(b);
  if (!x || !y) return {};
  // Money arithmetic throws on overflow. Catching it here lets a huge typed value blank the field
  // instead of escaping.
  try {
    return (subtract ? *x - *y : *x + *y).toString();
  } catch (const std::overflow_error&) {
    return {};
  }
}

}  // namespace

// new − old: old "80" and new "95.5" give 15.5.
QString areaDifferenceText(const QString& oldArea, const QString& newArea) {
  return typedSum(newArea, oldArea, true);
}

// old + difference: 80 and 15.5 give 95.5, the reverse of areaDifferenceText.
QString areaAfterChangeText(const QString& oldArea, const QString& difference) {
  return typedSum(oldArea, difference, false);
}

}  // namespace hc
