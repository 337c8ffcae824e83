#include "engine/ledger/payment_undo.h"

#include <QVariantMap>

#include "engine/access/stored_rights.h"
#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "engine/charging/settled_items.h"
#include "engine/charging/takings_rules.h"
#include "engine/core/current_year_guard.h"
#include "engine/core/run_log.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/conflict_retry.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/transaction.h"
#include "platform/money/money.h"

namespace hc {
namespace {

using Kind = UndoOutcome::Kind;

const QString kPrepayment = u"预收供暖费"_qs;
const QString kReversed = u"被冲"_qs;   // the payment a reversal undid
const QString kReversing = u"反冲"_qs;  // the opposite row
const QString kNotMarked = u"coalesce(红字反冲,'')=''"_qs;

UndoOutcome refusal(const QString& message) { return {Kind::Refused, message, 0}; }

// The payment row as stored, by column name.
using PaymentRow = QVariantMap;

std::optional<PaymentRow> readPayment(Database& db, qint64 number) {
  const ResultTable t = db.select(u"select * from 交费明细表 where 编号=:编号"_qs, {{u"编号"_qs, number}});
  if (t.rows.isEmpty()) return std::nullopt;
  PaymentRow row;
  for (int i = 0; i < t.columns.size(); ++i) row.insert(t.columns[i], t.rows[0][i]);
  return row;
}

QString text(const PaymentRow& r, const char16_t* column) { return r.value(QString::fromUtf16(column)).toString(); }
Money money(const PaymentRow& r, const char16_t* column) {
  return Money::fromRaw(r.value(QString::fromUtf16(column)).toLongLong());  // an empty amount counts as 0
}

// The item's last figures: those of a later standing payment of it, else of
// this one; an earlier part payment only shows what they were then. When the
// recomputed late fee settled the item after that payment, the figures it kept
// then are the last ones.
PaymentRow settlingPayment(Database& db, const PaymentRow& r) {
  const ResultTable later = db.select(
      u"select 减免金额,优惠金额,优惠比例,滞纳罚金,流水号2 from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 "
      "and 费用名称=:费用名称 and 流水号2>:流水号2 and "_qs + kNotMarked + u" order by 流水号2 desc limit 1"_qs,
      {{u"联系地址"_qs, r[u"联系地址"_qs]}, {u"交费年度"_qs, r[u"交费年度"_qs]}, {u"费用名称"_qs, r[u"费用名称"_qs]},
       {u"流水号2"_qs, r[u"流水号2"_qs]}});
  PaymentRow row = r;
  if (!later.rows.isEmpty())
    for (int i = 0; i < later.columns.size(); ++i) row.insert(later.columns[i], later.rows[0][i]);
  const std::optional<SettledFigures> kept = settledFigures(db, text(r, u"联系地址"), text(r, u"交费年度"),
                                                            text(r, u"费用名称"), row[u"流水号2"_qs].toLongLong());
  if (kept) {
    row.insert(u"减免金额"_qs, kept->reduction.toVariant());
    row.insert(u"优惠金额"_qs, kept->discount.toVariant());
    row.insert(u"优惠比例"_qs, kept->discountRatio.toVariant());
    row.insert(u"滞纳罚金"_qs, kept->lateFee.toVariant());
  }
  return row;
}

// The fee item gets the amount back: the open item of the same customer, year
// and fee is raised, or a settled one is made again as it was. The open item is
// found through the address, as the payment import finds its items.
void restoreItem(Database& db, const PaymentRow& r) {
  const QVariant open = db.scalar(u"select min(编号+0) from 欠费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 "
                                  "and 费用名称||''=:费用名称"_qs,
                                  {{u"联系地址"_qs, r[u"联系地址"_qs]},
                                   {u"交费年度"_qs, r[u"交费年度"_qs]},
                                   {u"费用名称"_qs, r[u"费用名称"_qs]}});
  if (!open.isNull()) {
    db.exec(u"update 欠费明细表 set 欠费金额=欠费金额+:交费金额 where 编号=:编号"_qs,
            {{u"交费金额"_qs, money(r, u"交费金额").toVariant()}, {u"编号"_qs, open}});
    return;
  }
  QVariantMap p;
  for (const QString& c : {u"联系地址"_qs, u"客户姓名"_qs, u"客户地区"_qs, u"小区名称"_qs, u"客户类型"_qs, u"交费年度"_qs,
                           u"费用名称"_qs, u"费用金额"_qs, u"供热面积"_qs, u"供热标准"_qs})
    p.insert(c, r.value(c));
  p.insert(u"欠费金额"_qs, money(r, u"交费金额").toVariant());
  const PaymentRow settled = settlingPayment(db, r);
  for (const QString& c : {u"减免金额"_qs, u"优惠金额"_qs, u"优惠比例"_qs}) p.insert(c, settled.value(c));
  p.insert(u"滞纳金"_qs, money(settled, u"滞纳罚金").toVariant());
  db.exec(u"insert into 欠费明细表 (联系地址,客户姓名,客户地区,小区名称,客户类型,交费年度,费用名称,费用金额,欠费金额,"
          "供热面积,供热标准,滞纳金,上次收取滞纳金,减免金额,优惠金额,优惠比例) values (:联系地址,:客户姓名,:客户地区,"
          ":小区名称,:客户类型,:交费年度,:费用名称,:费用金额,:欠费金额,:供热面积,:供热标准,:滞纳金,:滞纳金,:减免金额,"
          ":优惠金额,:优惠比例)"_qs,
          p);
  forgetSettledItem(db, text(r, u"联系地址"), text(r, u"交费年度"), text(r, u"费用名称"));
}

// The customer row of the payment's year loses what the payment added, owes
// again, and takes the last date of the payments that still stand.
void lowerCustomerTotals(Database& db, const PaymentRow& r, const UndoSession& s) {
  const QString year = text(r, u"交费年度");
  const QString feeName = text(r, u"费用名称");
  const bool current = year == s.currentYear;
  QVariantMap p{{u"联系地址"_qs, r[u"联系地址"_qs]}, {u"本次删除"_qs, money(r, u"交费金额").toVariant()},
                {u"是"_qs, u"是"_qs}};

  const QVariant last = db.scalar(u"select max(交费日期) from 交费明细表 where 交费年度=:交费年度 and "
                                  "联系地址=:联系地址 and "_qs + kNotMarked,
                                  {{u"交费年度"_qs, year}, {u"联系地址"_qs, r[u"联系地址"_qs]}});
  QString sets = u"是否欠费=:是,已缴费用=已缴费用-:本次删除"_qs;
  if (current && feeName == fee_names::kProperty) sets += u",物业费已收=物业费已收-:本次删除"_qs;
  if (feeName == fee_names::kOpening) sets += u",是否欠开户费=:是"_qs;
  if (last.isNull() || last.toString().isEmpty()) {
    sets += u",最后缴纳日期=null"_qs;
  } else {
    sets += u",最后缴纳日期=:最后缴纳日期"_qs;
    p.insert(u"最后缴纳日期"_qs, last.toString());
  }
  QString where = u" where 联系地址=:联系地址"_qs;
  if (!current) {
    where += u" and 年度=:年度"_qs;
    p.insert(u"年度"_qs, year);
  }
  db.exec(u"update "_qs + (current ? u"客户资料"_qs : u"历史客户资料"_qs) + u" set "_qs + sets + where, p);
}

qint64 insertReversingRow(Database& db, const PaymentRow& r, const UndoSession& s) {
  const qint64 serial = nextSerialNumber(db);
  QVariantMap p;
  for (const QString& c : {u"联系地址"_qs, u"客户姓名"_qs, u"交费年度"_qs, u"客户地区"_qs, u"供热面积"_qs, u"费用名称"_qs,
                           u"优惠比例"_qs, u"优惠金额"_qs, u"供热标准"_qs, u"滞纳罚金"_qs, u"费用金额"_qs, u"小区名称"_qs,
                           u"大楼名称"_qs, u"收费员"_qs, u"客户类型"_qs, u"联系电话"_qs})
    p.insert(c, r.value(c));
  for (const QString& c : {u"交费金额"_qs, u"现金"_qs, u"银行卡"_qs, u"转账"_qs, u"汇款"_qs, u"支票"_qs})
    p.insert(c, (Money() - Money::fromRaw(r.value(c).toLongLong())).toVariant());
  p.insert(u"交费日期"_qs, isoDate(s.today));
  p.insert(u"收费备注"_qs, u"反冲单号："_qs + text(r, u"流水号"));
  p.insert(u"发票号"_qs, u"反冲发票号："_qs + text(r, u"发票号"));
  p.insert(u"操作员"_qs, s.operatorName);
  p.insert(u"流水号"_qs, paymentSerialText(serial));
  p.insert(u"流水号2"_qs, serial);
  p.insert(u"减免金额"_qs, Money().toVariant());
  p.insert(u"欠费金额"_qs, Money().toVariant());
  p.insert(u"红字反冲"_qs, kReversing);
  db.exec(u"insert into 交费明细表 (联系地址,客户姓名,交费金额,交费日期,交费年度,客户地区,供热面积,收费备注,费用名称,操作员,"
          "发票号,优惠比例,优惠金额,供热标准,滞纳罚金,费用金额,流水号,流水号2,减免金额,欠费金额,小区名称,大楼名称,收费员,"
          "客户类型,红字反冲,联系电话,现金,银行卡,转账,汇款,支票) values (:联系地址,:客户姓名,:交费金额,:交费日期,:交费年度,"
          ":客户地区,:供热面积,:收费备注,:费用名称,:操作员,:发票号,:优惠比例,:优惠金额,:供热标准,:滞纳罚金,:费用金额,:流水号,"
          ":流水号2,:减免金额,:欠费金额,:小区名称,:大楼名称,:收费员,:客户类型,:红字反冲,:联系电话,:现金,:银行卡,:转账,:汇款,"
          ":支票)"_qs,
          p);
  return serial;
}

// A reversed prepayment leaves the customer's prepaid balance: only what is
// still there can go, not what a new year's offset has already used.
bool lowerPrepaidBalance(Database& db, const PaymentRow& r) {
  return db.exec(u"update 预收剩余表 set 剩余金额=剩余金额-:金额 where 联系地址=:联系地址 and 剩余金额>=:金额"_qs,
                 {{u"金额"_qs, money(r, u"交费金额").toVariant()}, {u"联系地址"_qs, r[u"联系地址"_qs]}}) == 1;
}

// Everything inside the payment lock; a refusal returns before anything is written.
UndoOutcome undo(Database& db, UndoAction action, qint64 number, const UndoSession& s) {
  Transaction transaction(db);
  AdvisoryLock lock(db, LockKey::Payment);
  // The customer row is chosen by the session's year: it must still be the current one.
  if (auto changed = changedYearRefusal(db, s.currentYear)) return refusal(*changed);
  if (!storedRightGranted(db, s.operatorName, kPaymentDeleteRightColumn, kPaymentDeleteRightPosition))
    return refusal(u"您没有收费记录删除的权限，不能删除或红字反冲收费记录"_qs);
  const std::optional<PaymentRow> r = readPayment(db, number);
  if (!r) return refusal(u"该收费记录已经不存在（可能已被其他工作站删除），请重新查询"_qs);
  if (auto refused = undoRefusal(action, text(*r, u"费用名称"), text(*r, u"红字反冲"))) return refusal(*refused);
  const QDate day = action == UndoAction::Delete ? QDate::fromString(text(*r, u"交费日期"), Qt::ISODate) : s.today;
  if (auto closed = closedDayRefusal(db, day)) return refusal(*closed);

  // The row is claimed first and must be this one row, so no two workstations undo it twice.
  const QVariantMap key{{u"编号"_qs, number}};
  qint64 serial = 0;
  if (action == UndoAction::Delete) {
    if (db.exec(u"delete from 交费明细表 where 编号=:编号 and "_qs + kNotMarked, key) != 1)
      return refusal(u"该收费记录已经被删除或红字反冲，请重新查询"_qs);
    writeRunLog(db, s.operatorName, u"删除收费记录"_qs,
                text(*r, u"联系地址") + u':' + text(*r, u"交费年度") + u"年度"_qs + text(*r, u"费用名称"));
  } else {
    QVariantMap mark = key;
    mark.insert(u"红字反冲"_qs, kReversed);
    if (db.exec(u"update 交费明细表 set 红字反冲=:红字反冲 where 编号=:编号 and "_qs + kNotMarked, mark) != 1)
      return refusal(u"该单为红字反冲单，不能再进行红字反冲了"_qs);
    serial = insertReversingRow(db, *r, s);
    writeRunLog(db, s.operatorName, u"红字反冲收费记录"_qs,
                text(*r, u"联系地址") + u':' + text(*r, u"交费年度") + u"年度"_qs + text(*r, u"费用名称") +
                    u" 流水号"_qs + text(*r, u"流水号"));
  }
  if (text(*r, u"费用名称") == kPrepayment) {
    // The transaction rolls back when it leaves without a commit.
    if (!lowerPrepaidBalance(db, *r))
      return refusal(u"该预收款已经在创建新年度时冲减了（预收剩余金额不足），不能红字反冲"_qs);
    transaction.commit();
    return {Kind::Done, {}, serial};
  }
  restoreItem(db, *r);
  lowerCustomerTotals(db, *r, s);
  transaction.commit();
  return {Kind::Done, {}, serial};
}

UndoOutcome runUndo(Database& db, UndoAction action, qint64 number, const UndoSession& s) {
  try {
    return retryOnConflict(db, [&] { return undo(db, action, number, s); });
  } catch (const DbError& e) {
    return {Kind::Failed, u"删除失败："_qs + e.message(), 0};
  }
}

}  // namespace

std::optional<QString> undoRefusal(UndoAction action, const QString& feeName, const QString& reversalMark) {
  const bool deleting = action == UndoAction::Delete;
  // A prepayment is taken back by a reversal, which also takes it off the prepaid balance.
  if (feeName == kPrepayment && deleting) return u"预收供暖费不能删除，请使用红字反冲"_qs;
  if (!reversalMark.isEmpty())
    return deleting ? u"该单为红字反冲单，不能删除，请再次收费"_qs : u"该单为红字反冲单，不能再进行红字反冲了"_qs;
  return std::nullopt;
}

UndoOutcome deletePayment(Database& db, qint64 paymentNumber, const UndoSession& session) {
  return runUndo(db, UndoAction::Delete, paymentNumber, session);
}

UndoOutcome reversePayment(Database& db, qint64 paymentNumber, const UndoSession& session) {
  return runUndo(db, UndoAction::Reverse, paymentNumber, session);
}

}  // namespace hc
