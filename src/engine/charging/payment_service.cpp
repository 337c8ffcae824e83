#include "engine/charging/payment_service.h"

#include <QVariantMap>
#include <utility>
#include <variant>

#include "engine/access/stored_rights.h"
#include "engine/charging/charging_desk.h"
#include "engine/charging/counter_amounts.h"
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

namespace hc {
namespace {

using Kind = PaymentOutcome::Kind;


PaymentOutcome refusal(Kind kind, const QString& message) { return {kind, message, std::nullopt}; }

// The amount the clerk means, or the refusal of it. A split's total is the amount.
std::variant<Money, QString> readAmount(const PaymentRequest& r) {
  const QString fillIn = u"请填写收费金额！！"_qs;
  Money amount;
  if (r.split) {
    const PaymentSplit& p = *r.split;
    for (const auto& [caption, part] : {std::pair{u"现金支付"_qs, p.cash}, std::pair{u"银行卡支付"_qs, p.bankCard},
                                        std::pair{u"转账支付"_qs, p.transfer}, std::pair{u"汇款支付"_qs, p.remittance},
                                        std::pair{u"支票支付"_qs, p.cheque}})
      if (!isCounterAmount(part)) return counterAmountRefusal(caption, part);
    amount = p.total();
    if (amount > r.shownArrears && r.shownArrears >= Money()) return u"交费金额不能大于欠费金额"_qs;
  } else {
    const std::optional<Money> typed = Money::parse(r.amountText);
    if (!typed) return fillIn;
    amount = *typed;
    if (!isCounterAmount(amount)) return counterAmountRefusal(u"交费金额"_qs, amount);
  }
  // A credit is given back only when the clerk types a negative amount: a
  // payment against it would book the whole credit as a refund unasked.
  if (amount > Money() && r.shownArrears < Money())
    return u"该欠费记录的欠费金额为%1（已多收），不能再收费；如需退还多收的款项，请输入负数的交费金额"_qs.arg(
        r.shownArrears.toString());
  // A negative amount only gives back a negative balance.
  const bool accepted = amount > Money() || (amount < Money() && r.shownArrears < Money());
  if (!accepted) return fillIn;
  return amount;
}

// The checks of the request itself, after the closed day in the clerk's order.
std::optional<QString> requestRefusal(const PaymentRequest& r, const PaymentSession& s, Money* amount) {
  if (r.chargeDate != s.today && r.chargeDate != s.today.addDays(1)) return u"收费日期超出限制"_qs;
  const auto read = readAmount(r);
  if (const QString* refused = std::get_if<QString>(&read)) return *refused;
  *amount = std::get<Money>(read);
  if (r.itemNumber <= 0 || r.chargeYear.toInt() == 0)
    return u"请在右侧选择具体收哪个欠费记录,[收费年度错误]"_qs;
  return std::nullopt;
}

// The checks that need no database write, in the clerk's order: the closed day
// first. When the payment's locked re-read follows, which reads the closed day
// anyway, a request that passes every other check is not asked twice.
std::optional<QString> checkRequest(Database& db, const PaymentRequest& r, const PaymentSession& s, Money* amount,
                                    bool lockedReadFollows) {
  std::optional<QString> refused = requestRefusal(r, s, amount);
  if (refused || !lockedReadFollows) {
    if (auto closed = closedDayRefusal(db, r.chargeDate)) return closed;
  }
  return refused;
}

// Whether the amount settles the item: it reaches the arrears, whichever their sign.
bool settles(Money amount, Money arrears) {
  if (arrears >= Money()) return amount >= arrears;
  return amount >= Money() || amount <= arrears;
}

// The customer row that takes the payment: the current one for the current
// year, the archived one of that year otherwise.
struct CustomerRow {
  QString table;
  QString where;
  QVariantMap params;
};

CustomerRow customerRow(const QString& address, const QString& year, const PaymentSession& s) {
  if (year == s.currentYear) return {u"客户资料"_qs, u" where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}}};
  return {u"历史客户资料"_qs, u" where 联系地址=:联系地址 and 年度=:年度"_qs,
          {{u"联系地址"_qs, address}, {u"年度"_qs, year}}};
}

void setCustomerFlag(Database& db, const CustomerRow& row, const QString& column) {
  QVariantMap p = row.params;
  p.insert(u"否"_qs, u"否"_qs);
  db.exec(u"update "_qs + row.table + u" set "_qs + column + u"=:否"_qs + row.where, p);
}

// An item write names the address as well as the number and must hit that one row.
void execOnItem(Database& db, const QString& sql, QVariantMap params, const PaymentRequest& r) {
  params.insert(u"编号"_qs, r.itemNumber);
  params.insert(u"联系地址"_qs, r.address);
  if (db.exec(sql, params) != 1)
    throw DbError(u"欠费记录%1不属于客户“%2”或已不存在"_qs.arg(r.itemNumber).arg(r.address), sql);
}

void insertPaymentRow(Database& db, const PaymentRequest& r, const QString& feeName, Money paid, Money arrearsAfter,
                      qint64 serial, const PaymentSession& s) {
  const PaymentSplit split = r.split.value_or(PaymentSplit{});
  const QString phone = r.telephone.isEmpty() ? r.mobile : r.telephone + u' ' + r.mobile;
  db.exec(u"insert into 交费明细表 (联系地址,客户姓名,交费金额,交费日期,交费年度,客户地区,供热面积,收费备注,费用名称,操作员,"
          "发票号,优惠比例,优惠金额,供热标准,滞纳罚金,费用金额,流水号,流水号2,减免金额,欠费金额,小区名称,大楼名称,收费员,"
          "客户类型,联系电话,现金,银行卡,转账,汇款,支票) values (:联系地址,:客户姓名,:交费金额,:交费日期,:交费年度,:客户地区,"
          ":供热面积,:收费备注,:费用名称,:操作员,:发票号,:优惠比例,:优惠金额,:供热标准,:滞纳罚金,:费用金额,:流水号,:流水号2,"
          ":减免金额,:欠费金额,:小区名称,:大楼名称,:收费员,:客户类型,:联系电话,:现金,:银行卡,:转账,:汇款,:支票)"_qs,
          {{u"联系地址"_qs, r.address},          {u"客户姓名"_qs, r.customerName},
           {u"交费金额"_qs, paid.toVariant()},          {u"交费日期"_qs, isoDate(r.chargeDate)},
           {u"交费年度"_qs, r.chargeYear},       {u"客户地区"_qs, r.region},
           {u"供热面积"_qs, r.area.toVariant()},        {u"收费备注"_qs, r.remark},
           {u"费用名称"_qs, feeName},            {u"操作员"_qs, s.operatorName},
           {u"发票号"_qs, r.invoiceNumber},      {u"优惠比例"_qs, r.discountRatio.toVariant()},
           {u"优惠金额"_qs, r.discountAmount.toVariant()}, {u"供热标准"_qs, r.standard.toVariant()},
           {u"滞纳罚金"_qs, r.lateFee.toVariant()},     {u"费用金额"_qs, r.feeAmount.toVariant()},
           {u"流水号"_qs, paymentSerialText(serial)}, {u"流水号2"_qs, serial},
           {u"减免金额"_qs, r.reduction.toVariant()},   {u"欠费金额"_qs, arrearsAfter.toVariant()},
           {u"小区名称"_qs, r.district},         {u"大楼名称"_qs, r.building},
           {u"收费员"_qs, r.collector},          {u"客户类型"_qs, r.customerType},
           {u"联系电话"_qs, phone},              {u"现金"_qs, split.cash.toVariant()},
           {u"银行卡"_qs, split.bankCard.toVariant()},  {u"转账"_qs, split.transfer.toVariant()},
           {u"汇款"_qs, split.remittance.toVariant()},  {u"支票"_qs, split.cheque.toVariant()}});
}

// The customer's paid total and last payment date; a property fee also counts as property fee received.
void raiseCustomerTotals(Database& db, const CustomerRow& row, const QString& feeName, Money paid,
                         const QDate& chargeDate) {
  QVariantMap p = row.params;
  p.insert(u"最后缴纳日期"_qs, isoDate(chargeDate));
  p.insert(u"本次收费"_qs, paid.toVariant());
  QString sets = u"最后缴纳日期=:最后缴纳日期,已缴费用=已缴费用+:本次收费"_qs;
  if (row.table == u"客户资料" && feeName == fee_names::kProperty) sets += u",物业费已收=物业费已收+:本次收费"_qs;
  const int updated = db.exec(u"update "_qs + row.table + u" set "_qs + sets + row.where, p);
  // The current customer must exist; an archived row may be missing for arrears taken over from elsewhere.
  if (row.table == u"客户资料" && updated != 1)
    throw DbError(u"客户资料中找不到联系地址为“%1”的客户"_qs.arg(row.params.value(u"联系地址"_qs).toString()));
}

// What a payment depends on, read again under the lock in one statement: the
// current year, whether the charge day is closed, the item, and whether its
// earlier payment rows carry another discount than this one.
struct LockedFacts {
  QString currentYear;
  bool dayClosed = false;
  bool todayClosed = false;
  bool itemFound = false;
  Money arrears;
  QString year, feeName;
  bool otherDiscountOnRows = false;
};

LockedFacts readLockedFacts(Database& db, const PaymentRequest& r, const QDate& today) {
  const ResultTable t = db.select(
      u"select (select max(当前收费年度) from 当前收费年度),"
      "(select count(*) from 每日结账记录 where 结账日期=:结账日期),"
      "(select count(*) from 每日结账记录 where 结账日期=:今天),"
      "i.编号,i.欠费金额,i.交费年度,i.费用名称,"
      "(select count(*) from 交费明细表 p where p.交费年度=i.交费年度 and p.联系地址=i.联系地址 "
      "and p.费用名称=i.费用名称 and coalesce(p.优惠金额,0)<>:优惠金额) "
      "from (select 1 as 一) k left join 欠费明细表 i on i.编号=:编号 and i.联系地址=:联系地址"_qs,
      {{u"结账日期"_qs, isoDate(r.chargeDate)}, {u"今天"_qs, isoDate(today)},
       {u"优惠金额"_qs, r.discountAmount.toVariant()}, {u"编号"_qs, r.itemNumber}, {u"联系地址"_qs, r.address}});
  const QVariantList& row = t.rows.at(0);
  LockedFacts f;
  f.currentYear = row[0].toString();
  f.dayClosed = row[1].toLongLong() > 0;
  f.todayClosed = row[2].toLongLong() > 0;
  f.itemFound = !row[3].isNull();
  f.arrears = Money::fromRaw(row[4].toLongLong());
  f.year = row[5].toString();
  f.feeName = row[6].toString();
  f.otherDiscountOnRows = row[7].toLongLong() > 0;
  return f;
}

// Everything inside the payment lock; a refusal returns before anything is written.
PaymentOutcome record(Database& db, const PaymentRequest& r, const PaymentSession& s, Money amount) {
  Transaction transaction(db);
  AdvisoryLock lock(db, LockKey::Payment);
  const LockedFacts facts = readLockedFacts(db, r, s.today);
  // The customer row is chosen by the session's year: it must still be the current one.
  if (facts.currentYear != s.currentYear) return refusal(Kind::Refused, kYearChangedMessage);
  if (auto noRight = storedRightRefusal(db, s.operatorName, kChargingRightColumn, kChargingRightPosition))
    return refusal(Kind::Refused, *noRight);
  // The date the window proposes needs no right; any other one is the clerk's choice.
  const bool proposedDate = r.chargeDate == (facts.todayClosed ? s.today.addDays(1) : s.today);
  if (!proposedDate)
    if (auto noRight = storedRightRefusal(db, s.operatorName, kDeskRightColumn, kChargeDateRightPosition))
      return refusal(Kind::Refused, *noRight);
  if (facts.dayClosed) return refusal(Kind::Refused, closedDayMessage(r.chargeDate));
  if (!facts.itemFound || facts.arrears != r.shownArrears || facts.year != r.chargeYear)
    return refusal(Kind::Stale, u"该欠费记录已经变化（可能其他工作站刚收过费），请重新加载欠费记录后再收费"_qs);
  const QString feeName = facts.feeName;

  const bool full = settles(amount, r.shownArrears);
  const Money paid = full ? r.shownArrears : amount;
  const Money arrearsAfter = r.shownArrears - paid;
  const qint64 serial = nextSerialNumber(db);

  insertPaymentRow(db, r, feeName, paid, arrearsAfter, serial, s);
  const CustomerRow customer = customerRow(r.address, r.chargeYear, s);
  raiseCustomerTotals(db, customer, feeName, paid, r.chargeDate);

  // A part-payment that leaves exactly 0 settles the item as a full one does.
  const bool settled = arrearsAfter.isZero();
  if (settled) {
    execOnItem(db, u"delete from 欠费明细表 where 编号=:编号 and 联系地址=:联系地址"_qs, {}, r);
    if (feeName == fee_names::kOpening) setCustomerFlag(db, customer, u"是否欠开户费"_qs);
    const qint64 left = db.scalar(u"select count(*) from 欠费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度"_qs,
                                  {{u"联系地址"_qs, r.address}, {u"交费年度"_qs, r.chargeYear}})
                            .toLongLong();
    if (left == 0) setCustomerFlag(db, customer, u"是否欠费"_qs);
  } else {
    execOnItem(db, u"update 欠费明细表 set 欠费金额=:欠费金额,上次收取滞纳金=:上次收取滞纳金 where 编号=:编号 and 联系地址=:联系地址"_qs,
               {{u"欠费金额"_qs, arrearsAfter.toVariant()}, {u"上次收取滞纳金"_qs, r.lateFee.toVariant()}}, r);
    if (arrearsAfter < Money())
      writeRunLog(db, s.operatorName, u"产生负数3"_qs,
                  u"%1 %2年度%3 欠费金额：%4"_qs.arg(r.address, r.chargeYear, feeName, arrearsAfter.toString()));
  }

  // Every payment row of the item carries its current discount.
  if (facts.otherDiscountOnRows)
    db.exec(u"update 交费明细表 set 优惠金额=:优惠金额 where 交费年度=:交费年度 and 联系地址=:联系地址 and 费用名称=:费用名称"_qs,
            {{u"优惠金额"_qs, r.discountAmount.toVariant()}, {u"交费年度"_qs, r.chargeYear},
             {u"联系地址"_qs, r.address}, {u"费用名称"_qs, feeName}});
  transaction.commit();

  TakenPayment taken{serial, paymentSerialText(serial), paid, arrearsAfter, amount - paid, settled};
  return {Kind::Taken, {}, taken};
}

}  // namespace

QString paymentSerialText(qint64 serial) { return u"%1"_qs.arg(serial, 7, 10, QLatin1Char('0')); }

std::optional<QString> paymentRefusal(Database& db, const PaymentRequest& request, const PaymentSession& session) {
  Money amount;
  return checkRequest(db, request, session, &amount, false);
}

PaymentOutcome takePayment(Database& db, const PaymentRequest& r, const PaymentSession& s) {
  try {
    Money amount;
    if (auto refused = checkRequest(db, r, s, &amount, true)) return refusal(Kind::Refused, *refused);
    return retryOnConflict(db, [&] { return record(db, r, s, amount); });
  } catch (const DbError& e) {
    return refusal(Kind::Failed, u"交费失败,错误提示："_qs + e.message());
  }
}

}  // namespace hc
