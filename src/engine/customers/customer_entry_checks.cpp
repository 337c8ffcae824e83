/*
 * Decides whether a customer save may go ahead, in a fixed order that stops at the first refusal
 * or at the first question the clerk declines. checkCustomerSave reads the amounts once through
 * readAmounts. It compares the edited record with the one the window opened with to find type,
 * status, name and property-total changes, and it queries 交费明细表, 欠费明细表, 客户资料 and 历史客户资料 through
 * small count helpers. Questions and notices go through the SaveDialogue passed in, so the same
 * sequence can serve the window and a re-check that answers yes. hasPaidLock and paymentsOfYear
 * are exported for the save code.
 */
#include "engine/customers/customer_entry_checks.h"

#include "engine/core/session.h"
#include "platform/db/database.h"

namespace hc {
namespace {

// Wraps any row query in count(*), so each helper only supplies its select; the result is true
// when at least one row comes back. The params map must name every placeholder used in sql.
bool exists(Database& db, const QString& sql, const QVariantMap& params) {
  return db.scalar(u"select count(*) from (%1) x"_qs.arg(sql), params).toLongLong() > 0;
}

bool propertyFeePaid(Database& db, const QString& address, const QString& year) {
  return exists(db, u"select 联系地址 from 交费明细表 where 联系地址=:联系地址 and 费用名称=:费用名称 and 交费年度=:交费年度"_qs,
                {{u"联系地址"_qs, address}, {u"费用名称"_qs, fee_names::kProperty}, {u"交费年度"_qs, year}});
}

// Only fee items of years other than currentYear count, so items of the current year never block a
// name change.
bool itemsOfOtherYears(Database& db, const QString& address, const QString& currentYear) {
  return exists(db, u"select 联系地址 from 欠费明细表 where 联系地址=:联系地址 and 交费年度<>:交费年度"_qs,
                {{u"联系地址"_qs, address}, {u"交费年度"_qs, currentYear}});
}

// The default of -1 checks every row. An edit passes its own Id so that its unchanged address is
// not seen as a duplicate of itself.
bool addressTaken(Database& db, const QString& address, qint64 exceptId = -1) {
  QString sql = u"select 联系地址 from 客户资料 where 联系地址=:联系地址"_qs;
  QVariantMap p{{u"联系地址"_qs, address}};
  if (exceptId >= 0) {
    sql += u" and Id<>:id"_qs;
    p.insert(u"id"_qs, exceptId);
  }
  return exists(db, sql, p);
}

// The year is taken as an int so the caller can subtract from it. It is turned back into text for
// the 年度 parameter.
bool archivedAsStopped(Database& db, const QString& address, int year) {
  return exists(db, u"select 联系地址 from 历史客户资料 where 联系地址=:联系地址 and 年度=:年度 and 当前状态=:当前状态"_qs,
                {{u"联系地址"_qs, address}, {u"年度"_qs, QString::number(year)}, {u"当前状态"_qs, u"停供"_qs}});
}

// "该客户去年和前年已经连续两年停供": asked when the setting is on.
bool stoppedTwoYearsConfirmed(Database& db, const CustomerSaveRequest& r, const Session& s, SaveDialogue& dialogue) {
  // Returns true without asking when the setting is not "是", the status is not 停供, or the year
  // does not parse as an integer. For example, year "2023" looks at the archived rows of 2022 and
  // 2021, and both must be 停供 before the clerk is asked.
  bool isYear = false;
  const int y = r.year.toInt(&isYear);
  if (s.lianxu_tinggong_tixing != u"是" || r.record.status != u"停供" || !isYear) return true;
  if (!archivedAsStopped(db, r.record.address.trimmed(), y - 1) ||
      !archivedAsStopped(db, r.record.address.trimmed(), y - 2))
    return true;
  return dialogue.confirm(u"该客户去年和前年已经连续两年停供，确实要继续吗？"_qs);
}

CheckResult refused(const QString& message) { return {CheckOutcome::Refused, message, {}}; }

}  // namespace

// An empty year never locks. Only non-zero payments under a fee name other than the property fee
// count, so a zero-amount row or a paid property fee leaves type, status and fees editable.
bool hasPaidLock(Database& db, const QString& address, const QString& year) {
  if (year.isEmpty()) return false;
  return db.scalar(u"select count(*) from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 "
                   "and 费用名称<>:费用名称 and 交费金额<>0"_qs,
                   {{u"联系地址"_qs, address}, {u"交费年度"_qs, year}, {u"费用名称"_qs, fee_names::kProperty}})
             .toLongLong() > 0;
}

// Sums every fee name, the property fee included. coalesce yields 0 when the year has no rows, and
// the bigint result is handed to Money::fromRaw.
Money paymentsOfYear(Database& db, const QString& address, const QString& year) {
  return Money::fromRaw(db.scalar(u"select cast(coalesce(sum(交费金额),0) as bigint) from 交费明细表 "
                                  "where 联系地址=:联系地址 and 交费年度=:交费年度"_qs,
                                  {{u"联系地址"_qs, address}, {u"交费年度"_qs, year}})
                            .toLongLong());
}

CheckResult checkCustomerSave(Database& db, const CustomerSaveRequest& r, const Session& s, SaveDialogue& dialogue) {
  const CustomerRecord& rec = r.record;
  const QString address = rec.address.trimmed();
  const QString& y = r.year;
  const bool yearEdit = r.button == SaveButton::YearEdit;
  // Edit mode without a before record counts as not editing. Every *Changed flag then stays false,
  // and the address check runs without excluding an Id.
  const bool editing = r.mode == EntryMode::Edit && r.before.has_value();
  const bool admin = hasAdministratorPrivilege(s);
  const bool typeChanged = editing && rec.type != r.before->type;
  const bool statusChanged = editing && rec.status != r.before->status;
  const bool nameChanged = editing && rec.name != r.before->name;
  // An empty total reads as "0" on both sides, so an empty field before and "0" now compare equal
  // and count as no change.
  const bool propertyChanged =
      editing && Money::parse(rec.propertyTotal.trimmed().isEmpty() ? u"0"_qs : rec.propertyTotal) !=
                     Money::parse(r.before->propertyTotal.trimmed().isEmpty() ? u"0"_qs : r.before->propertyTotal);
  const auto paidTypeMessage = u"该客户当前年度已经交过费用了，不能修改他的客户类型，请删除收费记录后修改客户类型并重新收费"_qs;
  const auto paidStatusMessage = u"该用户%1年度已经收取了费用，不能修改状态，删除收费记录后才可以修改状态"_qs.arg(y);
  const auto paidPropertyMessage = u"该客户已经收取物业费，不允许修改物业费总额"_qs;

  CheckResult result;
  // The year-targeted edit keeps its own order: the question comes first, before any field is
  // read. Property-fee amounts are read only when the year is the session's current year.
  if (yearEdit) {
    if (!dialogue.confirm(u"您确实要修改该客户%1年度的资料吗？"_qs.arg(y))) return {CheckOutcome::Cancelled, {}, {}};
    if (rec.status.isEmpty()) return refused(u"请选择目前状态"_qs);
    result.amounts = readAmounts(rec, y == s.dangqian_niandu);
    if (!result.amounts.refusal.isEmpty()) return refused(result.amounts.refusal);
    // Any payment of the year, the property fee included, blocks a status change on this path.
    if (statusChanged && !paymentsOfYear(db, address, y).isZero()) return refused(paidStatusMessage);
    if (!admin && typeChanged) return refused(u"修改失败，只有管理员才可以修改客户类型"_qs);
    if (typeChanged && !s.dangqian_niandu.isEmpty() && !paymentsOfYear(db, address, y).isZero())
      return refused(paidTypeMessage);
    if (!admin && nameChanged && itemsOfOtherYears(db, address, s.dangqian_niandu))
      return refused(u"该客户有历史欠费记录，只有admin才有修改客户姓名的权限，当前帐户是："_qs + s.yonghuming);
    if (propertyChanged && propertyFeePaid(db, address, y)) return refused(paidPropertyMessage);
    if (!stoppedTwoYearsConfirmed(db, r, s, dialogue)) return {CheckOutcome::Cancelled, {}, {}};
    return result;
  }

  // For the window's buttons, the confirmation comes only after address, status and amounts pass,
  // and only when a charge year is set. Property-fee amounts are always read here.
  const bool continuing = r.button == SaveButton::SaveAndContinue;
  if (address.isEmpty()) return refused(u"请填写客户地址"_qs);
  if (rec.status.isEmpty()) return refused(u"请选择目前状态"_qs);
  result.amounts = readAmounts(rec, true);
  if (!result.amounts.refusal.isEmpty()) return refused(result.amounts.refusal);
  if (!y.isEmpty()) {
    const QString question = continuing ? u"您确实要创建和修改该客户%1年度的资料吗？"_qs : u"您确实要创建或者修改该客户%1年度的资料吗？"_qs;
    if (!dialogue.confirm(question.arg(y))) return {CheckOutcome::Cancelled, {}, {}};
  }
  if (!editing) {
    if (addressTaken(db, address)) return refused(u"该客户的联系地址已经重复，录入失败"_qs);
  } else {
    if (addressTaken(db, address, rec.id)) return refused(u"该客户修改后的地址和其他客户地址重复，修改失败"_qs);
    if (propertyChanged && propertyFeePaid(db, address, y)) return refused(paidPropertyMessage);
    if (!admin) {
      if (!continuing && typeChanged) return refused(u"修改失败，只有管理员才可以修改客户类型"_qs);
      // Other-year items are looked up by the address as opened, because the typed address may
      // already differ.
      if (nameChanged && itemsOfOtherYears(db, r.before->address, s.dangqian_niandu))
        return refused(u"该客户有历史欠费记录，只有admin才有修改客户姓名的权限"_qs);
    }
    // This is only a notice and never stops the save. It comes before the payment refusals below,
    // so it is shown even when one of them follows.
    if (statusChanged) dialogue.inform(u"由于修改状态，以前的优惠和减免归0"_qs);
    // Payments are summed by the address as opened. Only SaveAndContinue reaches these two
    // refusals here.
    if (continuing && !y.isEmpty() && !paymentsOfYear(db, r.before->address, y).isZero()) {
      if (typeChanged) return refused(paidTypeMessage);
      if (statusChanged) return refused(paidStatusMessage);
    }
  }
  if (!stoppedTwoYearsConfirmed(db, r, s, dialogue)) return {CheckOutcome::Cancelled, {}, {}};
  // This looks at every row of 客户资料, with no Id excluded.
  if (continuing && addressTaken(db, address)) return refused(u"录入客户的地址在本年度已经有重复"_qs);
  return result;
}

}  // namespace hc
