/*
 * Writes a customer save that checkCustomerSave already passed, inside one transaction while
 * holding the payment advisory lock. saveCustomer and saveYearEdit each ask customerRightRefusal
 * first. Each then calls recheck, which reruns checkCustomerSave with AnsweredDialogue so every
 * question is answered yes, and which compares the paid lock found now with the one in the
 * request. After the row is written, edited name, region and district are copied into 交费明细表 and
 * 欠费明细表 by the address as opened. Unless the paid lock is set, the fee items are then regenerated.
 * Every early return skips tx.commit().
 */
#include "engine/customers/customer_entry_save.h"

#include "engine/core/session.h"
#include "engine/customers/archived_fee_items.h"
#include "engine/customers/customer_record_row.h"
#include "engine/customers/customer_rights.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

// The re-check inside the transaction asks nothing: the clerk has answered.
class AnsweredDialogue : public SaveDialogue {
 public:
  bool confirm(const QString&) override { return true; }
  void inform(const QString&) override {}
};

// Builds the CustomerEntry the fee-item code works from. Text fields are trimmed, the status is
// passed as typed, and the amounts come from readAmounts. The property total is included here,
// while the history file's version passes Money().
CustomerEntry entryOf(const CustomerRecord& r, const RecordAmounts& a) {
  return {r.address.trimmed(), r.name.trimmed(), r.region.trimmed(), r.district.trimmed(), r.type.trimmed(),
          a.area,              a.standard,       a.heatingFee,       r.status,            a.propertyTotal};
}

// Returns nullopt for a new customer. The opened record's property fee is read only when that
// record has no year, that is, when it is a current-year row.
std::optional<CustomerAtOpening> openingOf(const CustomerSaveRequest& r) {
  if (r.mode != EntryMode::Edit || !r.before) return std::nullopt;
  const RecordAmounts before = readAmounts(*r.before, r.before->year.isEmpty());
  return CustomerAtOpening{before.heatingFee, r.before->status, before.propertyTotal};
}

// The checks again, under the lock, and the paid lock compared with the
// window's: a refusal, or empty with the amounts read.
QString recheck(Database& db, const CustomerSaveRequest& r, const Session& s, RecordAmounts* amounts) {
  // This runs inside the transaction and under the lock, so it sees payments that arrived while
  // the window was open.
  AnsweredDialogue answered;
  const CheckResult check = checkCustomerSave(db, r, s, answered);
  if (check.outcome != CheckOutcome::Passed) return check.refusal;
  *amounts = check.amounts;
  // Only an edit carries an opened lock to compare. A difference means the boxes were chosen on
  // payments that have since changed.
  if (r.mode == EntryMode::Edit && r.before &&
      hasPaidLock(db, r.before->address.trimmed(), r.year) != r.paidLock)
    return paidLockChangedMessage();
  // Under the paid lock neither type nor status may change, whichever button saved.
  if (r.paidLock && r.before && (r.record.type != r.before->type || r.record.status != r.before->status))
    return u"该用户%1年度已经收取了费用，不能修改状态，删除收费记录后才可以修改状态"_qs.arg(r.year);
  return {};
}

// Name and area of an edited customer follow into its payments and fee items
// of every year, by the address it had when the window opened.
void carryNameAndArea(Database& db, const CustomerRecord& now, const QString& addressAtOpening, bool withDistrict) {
  // The building goes only into payments. Fee items get the district only when withDistrict is
  // set; saveYearEdit passes true and saveCustomer passes false.
  const QVariantMap p{{u"客户姓名"_qs, now.name.trimmed()},   {u"大楼名称"_qs, now.building.trimmed()},
                      {u"客户地区"_qs, now.region.trimmed()}, {u"小区名称"_qs, now.district.trimmed()},
                      {u"联系地址"_qs, addressAtOpening}};
  db.exec(u"update 交费明细表 set 客户姓名=:客户姓名,大楼名称=:大楼名称,客户地区=:客户地区,小区名称=:小区名称 "
          "where 联系地址=:联系地址"_qs,
          p);
  db.exec(withDistrict ? u"update 欠费明细表 set 客户姓名=:客户姓名,客户地区=:客户地区,小区名称=:小区名称 where 联系地址=:联系地址"_qs
                       : u"update 欠费明细表 set 客户姓名=:客户姓名,客户地区=:客户地区 where 联系地址=:联系地址"_qs,
          p);
}

qint64 insertCurrentRow(Database& db, const CustomerRecord& r, const RecordAmounts& a) {
  // The money columns the window does not edit start at 0, and the three flags start at 否. The
  // record's own columns come from the shared current-year column and parameter lists.
  db.exec(u"insert into 客户资料 (%1,开户减免,物业费已收,物业费减免,优惠比例,优惠金额,减免金额,滞纳金,开户滞纳金,已缴费用,"
          "开户费,应收停供费,应收撤网费,应收占网费,是否欠费,新开户,是否欠开户费) values (%2,0,0,0,0,0,0,0,0,0,0,0,0,0,:否,:否,:否)"_qs
              .arg(recordColumnList(true), recordParameterList(true)),
          [&] {
            QVariantMap p = recordParameters(r, a, true);
            p.insert(u"否"_qs, u"否"_qs);
            return p;
          }());
  // The new Id is read back by address. This relies on the address being unique in 客户资料, which the
  // checks test before the insert.
  return db.scalar(u"select Id from 客户资料 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, r.address.trimmed()}})
      .toLongLong();
}

void updateCurrentRow(Database& db, const CustomerRecord& r, const RecordAmounts& a) {
  QVariantMap p = recordParameters(r, a, true);
  p.insert(u"id"_qs, r.id);
  // Any count other than exactly one updated row throws. The transaction is then not committed
  // when the row was deleted in the meantime.
  if (db.exec(u"update 客户资料 set %1 where Id=:id"_qs.arg(recordAssignments(true)), p) != 1)
    throw std::runtime_error(u"该客户已经被删除，无法保存"_qs.toStdString());
}

}  // namespace

QString paidLockChangedMessage() {
  return u"打开窗口后该客户本年度的收费记录有了变化，本次修改没有保存，请关闭窗口后重新打开该客户再修改"_qs;
}

SaveOutcome saveCustomer(Database& db, const CustomerSaveRequest& r, const Session& s, QDate today) {
  Transaction tx(db);
  AdvisoryLock paymentLock(db, LockKey::Payment);
  SaveOutcome out;
  const bool editing = r.mode == EntryMode::Edit && r.before;
  // Rights are read again inside the transaction, so an operator whose right was withdrawn after
  // the window opened is refused.
  out.refusal = customerRightRefusal(db, s, CustomerRowsOf::CurrentYear,
                                     editing ? CustomerWrite::Edit : CustomerWrite::Entry);
  if (!out.refusal.isEmpty()) return out;
  RecordAmounts amounts;
  out.refusal = recheck(db, r, s, &amounts);
  if (!out.refusal.isEmpty()) return out;

  if (editing) {
    updateCurrentRow(db, r.record, amounts);
    carryNameAndArea(db, r.record, r.before->address.trimmed(), false);
    out.id = r.record.id;
  } else {
    out.id = insertCurrentRow(db, r.record, amounts);
  }
  // With the paid lock on, the existing fee items stay as they are and no messages are produced.
  if (!r.paidLock) {
    FeeItemsRequest fees{entryOf(r.record, amounts), r.boxes, openingOf(r), r.year, today, s.yonghuming};
    try {
      out.messages = regenerateFeeItems(db, fees, FeeSettings::fromSession(s)).messages;
    } catch (const FeeItemsRefused& refused) {
      // The return skips the commit, so the row written above is not kept. The outcome carries the
      // exception's message and id 0.
      return {refused.message(), {}, 0};
    }
  }
  tx.commit();
  return out;
}

SaveOutcome saveYearEdit(Database& db, const CustomerSaveRequest& r, const Session& s, QDate today) {
  if (!r.before) throw std::logic_error("saveYearEdit needs the row as opened");
  Transaction tx(db);
  AdvisoryLock paymentLock(db, LockKey::Payment);
  SaveOutcome out;
  // An empty year is never treated as current, even when dangqian_niandu is empty too.
  const bool current = r.year == s.dangqian_niandu && !r.year.isEmpty();
  out.refusal = customerRightRefusal(db, s, current ? CustomerRowsOf::CurrentYear : CustomerRowsOf::ArchivedYear,
                                     CustomerWrite::Edit);
  if (!out.refusal.isEmpty()) return out;
  RecordAmounts amounts;
  out.refusal = recheck(db, r, s, &amounts);
  if (!out.refusal.isEmpty()) return out;

  const QString address = r.before->address.trimmed();
  // The district is included for fee items on this path, and this runs before the row of the year
  // is updated.
  carryNameAndArea(db, r.record, address, true);
  if (current) {
    updateCurrentRow(db, r.record, amounts);
    out.id = r.record.id;
  } else {
    // Archived rows are found by address and year, not by Id. The address as opened is used so the
    // row is found even after the address field was edited.
    QVariantMap p = recordParameters(r.record, amounts, false);
    p.insert(u"原联系地址"_qs, address);
    p.insert(u"年度"_qs, r.year);
    db.exec(u"update 历史客户资料 set %1 where 联系地址=:原联系地址 and 年度=:年度"_qs.arg(recordAssignments(false)), p);
  }
  if (!r.paidLock) {
    try {
      if (current) {
        FeeItemsRequest fees{entryOf(r.record, amounts), r.boxes, openingOf(r), r.year, today, s.yonghuming, true};
        out.messages = regenerateFeeItems(db, fees, FeeSettings::fromSession(s)).messages;
      } else {
        // The archived request takes the typed heating-fee text as well as the parsed entry.
        ArchivedItemsRequest fees{ArchivedFlavor::YearEdit, entryOf(r.record, amounts), r.record.heatingFee,
                                  r.boxes, openingOf(r), r.year, today, s.yonghuming};
        out.messages = regenerateArchivedFeeItems(db, fees, FeeSettings::fromSession(s)).messages;
      }
    } catch (const FeeItemsRefused& refused) {
      return {refused.message(), {}, 0};
    }
  }
  // 是否欠费 follows what is owed for the year.
  const QString table = current ? u"客户资料"_qs : u"历史客户资料"_qs;
  const QString where = current ? u"联系地址=:联系地址"_qs : u"联系地址=:联系地址 and 年度=:交费年度"_qs;
  // This runs after the fee items are regenerated, so the sum covers the new items. For example,
  // items of the year summing to 0 set 否, and any non-zero sum sets 是.
  db.exec(u"update %1 set 是否欠费=case when (select coalesce(sum(欠费金额),0) from 欠费明细表 "
          "where 联系地址=:联系地址 and 交费年度=:交费年度)<>0 then :是 else :否 end where %2"_qs.arg(table, where),
          {{u"联系地址"_qs, r.record.address.trimmed()}, {u"交费年度"_qs, r.year}, {u"是"_qs, u"是"_qs}, {u"否"_qs, u"否"_qs}});
  tx.commit();
  return out;
}

}  // namespace hc
