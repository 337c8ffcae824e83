/*
 * Enters and edits customers of past charge years in 历史客户资料. historicYears and splitOtherYears
 * supply the year lists. historicSaveRefusal runs the checks in order and returns the first
 * refusal. saveHistoricCustomer reruns that check inside a transaction under the payment lock,
 * compares the paid lock with the window's, writes the row and regenerates the archived fee items.
 * For a customer with status kStatusInUse it can also add a heating item and a row for each listed
 * other year that has no heating item or payment yet.
 */
#include "engine/customers/customer_history_entry.h"

#include "engine/core/session.h"
#include "engine/customers/archived_fee_items.h"
#include "engine/customers/customer_entry_checks.h"
#include "engine/customers/customer_record_row.h"
#include "engine/customers/customer_rights.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

bool isChargeYear(Database& db, const QString& year) {
  return db.scalar(u"select count(*) from 收费年度 where 收费年度=:收费年度"_qs, {{u"收费年度"_qs, year}}).toLongLong() > 0;
}

bool archivedRowExists(Database& db, const QString& address, const QString& year) {
  return db.scalar(u"select count(*) from 历史客户资料 where 联系地址=:联系地址 and 年度=:年度"_qs,
                   {{u"联系地址"_qs, address}, {u"年度"_qs, year}})
             .toLongLong() > 0;
}

bool itemsOfOtherYears(Database& db, const QString& address, const QString& currentYear) {
  return db.scalar(u"select count(*) from 欠费明细表 where 联系地址=:联系地址 and 交费年度<>:交费年度"_qs,
                   {{u"联系地址"_qs, address}, {u"交费年度"_qs, currentYear}})
             .toLongLong() > 0;
}

// Neither a heating item nor a heating payment of the year.
bool heatingFeeFree(Database& db, const QString& address, const QString& year) {
  const QVariantMap p{{u"联系地址"_qs, address}, {u"交费年度"_qs, year}, {u"费用名称"_qs, fee_names::kHeating}};
  // Adds the two counts in one query. A total of zero means the year has neither a heating item
  // nor a heating payment.
  return db.scalar(u"select (select count(*) from 欠费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称)"
                   "+(select count(*) from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称=:费用名称)"_qs,
                   p)
             .toLongLong() == 0;
}

// owes goes straight into 是否欠费. Every other money column starts at 0, and 新开户 and 是否欠开户费 start at
// 否.
void insertArchivedRow(Database& db, const CustomerRecord& r, const RecordAmounts& a, const QString& year,
                       const QString& owes) {
  QVariantMap p = recordParameters(r, a, false);
  p.insert(u"年度"_qs, year);
  p.insert(u"是否欠费"_qs, owes);
  p.insert(u"否"_qs, u"否"_qs);
  db.exec(u"insert into 历史客户资料 (%1,年度,是否欠费,优惠比例,开户费,已缴费用,优惠金额,滞纳金,开户滞纳金,减免金额,开户减免,"
          "物业费已收,物业费减免,应收停供费,应收撤网费,应收占网费,新开户,是否欠开户费) "
          "values (%2,:年度,:是否欠费,0,0,0,0,0,0,0,0,0,0,0,0,0,:否,:否)"_qs
              .arg(recordColumnList(false), recordParameterList(false)),
          p);
}

// The property total is Money(), because the archived entry carries no property fee.
CustomerEntry entryOf(const CustomerRecord& r, const RecordAmounts& a) {
  return {r.address.trimmed(), r.name.trimmed(), r.region.trimmed(), r.district.trimmed(), r.type.trimmed(),
          a.area,              a.standard,       a.heatingFee,       r.status,            Money()};
}

}  // namespace

// Returns every charge year except the session's current one, in ascending order of the 收费年度
// column.
QStringList historicYears(Database& db, const Session& session) {
  QStringList years;
  for (const QVariantList& row : db.select(u"select 收费年度 from 收费年度 where 收费年度<>:收费年度 order by 收费年度"_qs,
                                           {{u"收费年度"_qs, session.dangqian_niandu}})
                                     .rows)
    years.append(row.value(0).toString());
  return years;
}

// Splits on commas and drops blank parts, so " 2019, ,2020" gives 2019 and 2020. Duplicate years
// are kept.
QStringList splitOtherYears(const QString& text) {
  QStringList years;
  for (const QString& part : text.split(u','))
    if (!part.trimmed().isEmpty()) years.append(part.trimmed());
  return years;
}

// Any non-zero payment of the year, under any fee name, locks the archived row.
bool hasHistoricPaidLock(Database& db, const QString& address, const QString& year) {
  return !paymentsOfYear(db, address, year).isZero();
}

QString historicSaveRefusal(Database& db, const HistoricSaveRequest& r, const Session& s) {
  const CustomerRecord& rec = r.record;
  const QString address = rec.address.trimmed();
  const QString y = rec.year.trimmed();
  const bool editing = r.mode == EntryMode::Edit && r.before.has_value();
  if (address.isEmpty()) return u"请填写客户地址"_qs;
  if (rec.status.isEmpty()) return u"请选择目前状态"_qs;
  if (y == s.dangqian_niandu) return u"该年度不能是当前年度"_qs;
  if (const QString refusal = readAmounts(rec, false).refusal; !refusal.isEmpty()) return refusal;

  const auto duplicate = u"%1年度该客户的联系地址已经重复，录入失败"_qs;
  // An edit that moves the row onto another address or year meets the same check.
  const bool keyChanged = !editing || address != r.before->address.trimmed() || y != r.before->year;
  // The duplicate message names the year that collided.
  if (keyChanged && archivedRowExists(db, address, y)) return duplicate.arg(y);
  if (editing) {
    if (!hasAdministratorPrivilege(s) && rec.name != r.before->name && itemsOfOtherYears(db, address, s.dangqian_niandu))
      return u"该客户有历史欠费记录，只有admin才有修改客户姓名的权限"_qs;
    // The lock is looked up by the address and year as opened, not as typed.
    const bool paid = hasHistoricPaidLock(db, r.before->address.trimmed(), r.before->year);
    if (rec.type != r.before->type && !s.dangqian_niandu.isEmpty() && paid)
      return u"该客户当前年度已经交过费用了，不能修改他的客户类型，请删除收费记录后修改客户类型并重新收费"_qs;
    if (rec.status != r.before->status && paid)
      return u"该用户%1年度已经收取了费用，不能修改状态，删除收费记录后才可以修改状态"_qs.arg(y);
  }
  // The year must exist in 收费年度. This is checked after the row checks, so a duplicate row is
  // reported before an unknown year.
  if (!isChargeYear(db, y)) return y + u"年度不是历史年度"_qs;
  // Each other year must not be the current year, must exist, must differ from the row's own year,
  // and must have no archived row for the typed address. The first failure is returned.
  for (const QString& other : splitOtherYears(r.otherYears)) {
    if (other == s.dangqian_niandu) return other + u"年度和当前年度重复"_qs;
    if (!isChargeYear(db, other)) return other + u"年度不存在"_qs;
    if (other == y || archivedRowExists(db, address, other)) return duplicate.arg(other);
  }
  return {};
}

SaveOutcome saveHistoricCustomer(Database& db, const HistoricSaveRequest& r, const Session& s, QDate today) {
  Transaction tx(db);
  AdvisoryLock paymentLock(db, LockKey::Payment);
  SaveOutcome out;
  const bool editing = r.mode == EntryMode::Edit && r.before.has_value();
  out.refusal = customerRightRefusal(db, s, CustomerRowsOf::ArchivedYear,
                                     editing ? CustomerWrite::Edit : CustomerWrite::Entry);
  if (!out.refusal.isEmpty()) return out;
  // The check runs again inside the transaction; historicSaveRefusal asks no questions.
  out.refusal = historicSaveRefusal(db, r, s);
  if (!out.refusal.isEmpty()) return out;
  if (editing && hasHistoricPaidLock(db, r.before->address.trimmed(), r.before->year) != r.paidLock) {
    out.refusal = paidLockChangedMessage();
    return out;
  }

  const CustomerRecord& rec = r.record;
  // historicSaveRefusal already returned empty, so the amounts here carry no refusal.
  const RecordAmounts amounts = readAmounts(rec, false);
  const QString year = rec.year.trimmed();
  if (editing) {
    QVariantMap p = recordParameters(rec, amounts, false);
    p.insert(u"原联系地址"_qs, r.before->address.trimmed());
    p.insert(u"原年度"_qs, r.before->year);
    p.insert(u"年度"_qs, year);
    // The row is found by the address and year as opened, so this update can move it to the typed
    // year.
    db.exec(u"update 历史客户资料 set %1,年度=:年度 where 联系地址=:原联系地址 and 年度=:原年度"_qs.arg(recordAssignments(false)),
            p);
  } else {
    insertArchivedRow(db, rec, amounts, year, u"否"_qs);
  }
  // Under the paid lock only the row is written: no fee items and no other years.
  if (r.paidLock) {
    tx.commit();
    return out;
  }

  std::optional<CustomerAtOpening> opening;
  if (editing) {
    const RecordAmounts before = readAmounts(*r.before, false);
    // The opened row's property total is not read, and Money() is passed in its place.
    opening = CustomerAtOpening{before.heatingFee, r.before->status, Money()};
  }
  const CustomerEntry entry = entryOf(rec, amounts);
  const ArchivedItemsRequest fees{ArchivedFlavor::Historic, entry, rec.heatingFee, r.boxes, opening, year, today,
                                  s.yonghuming};
  out.messages = regenerateArchivedFeeItems(db, fees, FeeSettings::fromSession(s)).messages;

  const QStringList others = splitOtherYears(r.otherYears);
  // Other years are filled only for kStatusInUse. For any other status the list was still checked,
  // but nothing is written for it.
  if (rec.status == kStatusInUse) {
    QStringList otherMessages;
    for (const QString& other : others) {
      // A year that already has a heating item or payment is skipped entirely: neither the item
      // nor the archived row is added.
      if (!heatingFeeFree(db, entry.address, other)) continue;
      insertFeeItem(db, entry, other, fee_names::kHeating, entry.heatingFee);
      if (entry.heatingFee.isZero())
        otherMessages.append(others.size() == 1 ? u"插入了一条0元的欠费记录,位置116"_qs : u"插入了一条0元的欠费记录,位置117"_qs);
      insertArchivedRow(db, rec, amounts, other, u"是"_qs);
      otherMessages.append(u"生成%1年度%2供暖年费"_qs.arg(other, entry.heatingFee.toString()));
    }
    // The other years are told right after the year's own heating fee; a new
    // row's opening fee comes last.
    const qsizetype at = editing ? out.messages.size() : qMin<qsizetype>(1, out.messages.size());
    for (qsizetype i = 0; i < otherMessages.size(); ++i) out.messages.insert(at + i, otherMessages[i]);
  }
  tx.commit();
  return out;
}

}  // namespace hc
