/*
 * Takes a prepaid heating fee in two stages: checks of the typed texts and the charge date that
 * write nothing, then one transaction under the payment lock that checks the operator's stored
 * right, the closed day and the address again, draws a serial number, writes the payment row and
 * adds the amount to the address's balance row. Refusals and database errors both come back as an
 * outcome rather than an exception.
 */
#include "engine/prepay/prepayment.h"

#include "engine/access/stored_rights.h"
#include "engine/charging/takings_rules.h"
#include "engine/charging/amount_in_capitals.h"
#include "engine/charging/counter_amounts.h"
#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/conflict_retry.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

using Kind = PrepaymentOutcome::Kind;

// Serial, amount and balance keep their zero defaults, so callers go by kind and message alone.
PrepaymentOutcome refusal(Kind kind, const QString& message) {
  PrepaymentOutcome out;
  out.kind = kind;
  out.message = message;
  return out;
}

// The checks before anything is written, in the clerk's order.
std::optional<QString> checkRequest(Database& db, const PrepaymentRequest& r, const QDate& today, Money* amount) {
  if (r.amountText.trimmed().isEmpty()) return u"预收费用不能为空"_qs;
  if (r.address.trimmed().isEmpty()) return u"联系地址不能为空"_qs;
  const std::optional<Money> typed = Money::parse(r.amountText);
  // A failed parse and an amount of zero or less share one message; only a parsed value above
  // Money() goes on.
  if (!typed || *typed <= Money()) return u"预收费用必须是大于0的金额，例如 1000 或 1000.50"_qs;
  if (!isCounterAmount(*typed)) return counterAmountRefusal(u"预收费用"_qs, *typed);
  // The receipt must be able to print what is recorded.
  if (!capitalDigits(*typed)) return kCapitalDigitsLimitMessage;
  if (auto closed = closedDayRefusal(db, r.chargeDate)) return closed;
  // With today D, only D and D+1 pass; D-1 or D+2 is refused. This runs after the closed-day
  // check, so a closed day is reported before a date out of range.
  if (r.chargeDate != today && r.chargeDate != today.addDays(1)) return u"收费日期超出限制"_qs;
  *amount = *typed;
  return std::nullopt;
}

void insertPaymentRow(Database& db, const PrepaymentRequest& r, Money amount, qint64 serial,
                      const QString& operatorName) {
  // With telephone "A" and mobile "B" the row stores "A B"; with no telephone it stores "B" alone.
  const QString phone = r.telephone.isEmpty() ? r.mobile : r.telephone + u' ' + r.mobile;
  // The year is written empty and every discount, late-fee, reduction and arrears amount 0, so the
  // row carries only 交费金额; both serial columns come from the same number, one of them as text.
  db.exec(u"insert into 交费明细表 (联系地址,客户姓名,交费金额,交费日期,交费年度,客户地区,供热面积,收费备注,费用名称,操作员,"
          "发票号,优惠比例,优惠金额,供热标准,滞纳罚金,费用金额,流水号,流水号2,减免金额,欠费金额,小区名称,大楼名称,收费员,"
          "客户类型,联系电话) values (:联系地址,:客户姓名,:交费金额,:交费日期,'',:客户地区,:供热面积,:收费备注,"
          ":费用名称,:操作员,:发票号,0,0,:供热标准,0,0,:流水号,:流水号2,0,0,:小区名称,:大楼名称,:收费员,:客户类型,"
          ":联系电话)"_qs,
          {{u"联系地址"_qs, r.address},
           {u"客户姓名"_qs, r.customerName},
           {u"交费金额"_qs, amount.toVariant()},
           {u"交费日期"_qs, isoDate(r.chargeDate)},
           {u"客户地区"_qs, r.station},
           {u"供热面积"_qs, r.area.toVariant()},
           {u"收费备注"_qs, r.remark},
           {u"费用名称"_qs, kPrepaymentFeeName},
           {u"操作员"_qs, operatorName},
           {u"发票号"_qs, r.invoiceNumber},
           {u"供热标准"_qs, r.standard.toVariant()},
           {u"流水号"_qs, paymentSerialText(serial)},
           {u"流水号2"_qs, serial},
           {u"小区名称"_qs, r.district},
           {u"大楼名称"_qs, r.building},
           {u"收费员"_qs, r.collector},
           {u"客户类型"_qs, r.customerType},
           {u"联系电话"_qs, phone}});
}

// One balance row per address (a unique index): the first prepayment adds it,
// later ones add to it and refresh the customer fields shown beside it.
void addToBalance(Database& db, const PrepaymentRequest& r, Money amount) {
  // The first prepayment for an address inserts; after that the unique 联系地址 turns this into an
  // update that overwrites the shown customer fields and adds the amount, a null 剩余金额 counting as
  // 0: a stored 100 and a new 50 leave 150. 联系电话 here gets only the telephone, not the joined
  // number of the payment row.
  db.exec(u"insert into 预收剩余表 (联系地址,客户姓名,手工编码,客户单位,联系电话,换热站,小区名称,大楼名称,房间号码,剩余金额) "
          "values (:联系地址,:客户姓名,:手工编码,:客户单位,:联系电话,:换热站,:小区名称,:大楼名称,:房间号码,:剩余金额) "
          "on conflict (联系地址) do update set 客户姓名=excluded.客户姓名, 手工编码=excluded.手工编码, "
          "客户单位=excluded.客户单位, 联系电话=excluded.联系电话, 换热站=excluded.换热站, 小区名称=excluded.小区名称, "
          "大楼名称=excluded.大楼名称, 房间号码=excluded.房间号码, "
          "剩余金额=coalesce(预收剩余表.剩余金额,0)+excluded.剩余金额"_qs,
          {{u"联系地址"_qs, r.address},
           {u"客户姓名"_qs, r.customerName},
           {u"手工编码"_qs, r.manualCode},
           {u"客户单位"_qs, r.unit},
           {u"联系电话"_qs, r.telephone},
           {u"换热站"_qs, r.station},
           {u"小区名称"_qs, r.district},
           {u"大楼名称"_qs, r.building},
           {u"房间号码"_qs, r.room},
           {u"剩余金额"_qs, amount.toVariant()}});
}

PrepaymentOutcome record(Database& db, const PrepaymentRequest& r, Money amount, const QString& operatorName) {
  // The lock is taken inside the transaction; an early return below leaves it uncommitted.
  Transaction transaction(db);
  AdvisoryLock lock(db, LockKey::Payment);
  if (auto noRight = storedRightRefusal(db, operatorName, kChargingRightColumn, kChargingRightPosition))
    return refusal(Kind::Refused, *noRight);
  // Asked again under the lock, since checkRequest ran before it was held.
  if (auto closed = closedDayRefusal(db, r.chargeDate)) return refusal(Kind::Refused, *closed);
  if (db.scalar(u"select count(*) from 客户资料 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, r.address}}).toLongLong() == 0)
    return refusal(Kind::Refused, u"客户资料中找不到联系地址为“%1”的客户"_qs.arg(r.address));

  const qint64 serial = nextSerialNumber(db);
  insertPaymentRow(db, r, amount, serial, operatorName);
  addToBalance(db, r, amount);
  // Read back after the upsert in the same transaction, so the balance includes this amount; the
  // column holds Money's raw value.
  const Money balance = Money::fromRaw(
      db.scalar(u"select 剩余金额 from 预收剩余表 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, r.address}}).toLongLong());
  transaction.commit();

  PrepaymentOutcome out;
  out.kind = Kind::Taken;
  out.serial = serial;
  out.serialText = paymentSerialText(serial);
  out.amount = amount;
  out.balance = balance;
  return out;
}

}  // namespace

PrepaymentOutcome takePrepayment(Database& db, const PrepaymentRequest& r, const QString& operatorName,
                                 const QDate& today) {
  try {
    Money amount;
    if (auto refused = checkRequest(db, r, today, &amount)) return refusal(Kind::Refused, *refused);
    // checkRequest and the parsed amount are not repeated; only record runs under retryOnConflict.
    return retryOnConflict(db, [&] { return record(db, r, amount, operatorName); });
  } catch (const DbError& e) {
    return refusal(Kind::Failed, u"预收失败："_qs + e.message());
  }
}

// Every field comes from the request except the serial text and the amount, which come from the
// outcome; standard fills both standard and chargeStandard. A refused outcome would give an empty
// serial text and a zero amount.
ReceiptFacts prepaymentReceiptFacts(const PrepaymentRequest& r, const PrepaymentOutcome& taken,
                                    const QString& operatorName) {
  ReceiptFacts f;
  f.unitName = r.unit;
  f.customerName = r.customerName;
  f.address = r.address;
  f.customerType = r.customerType;
  f.station = r.station;
  f.district = r.district;
  f.building = r.building;
  f.room = r.room;
  f.telephone = r.telephone;
  f.otherInfo = r.otherInfo;
  f.manualCode = r.manualCode;
  f.remark = r.remark;
  f.area = r.area;
  f.standard = r.standard;
  f.chargeStandard = r.standard;
  f.heatingFee = r.heatingFee;
  f.feeName = kPrepaymentFeeName;
  f.reduction = Money();
  f.serialText = taken.serialText;
  f.operatorName = operatorName;
  f.chargeDate = r.chargeDate;
  f.amount = taken.amount;
  return f;
}

ResultTable prepaidBalances(Database& db, const std::optional<QString>& exactName) {
  QString sql = u"select 客户姓名,剩余金额,联系地址,手工编码,客户单位,联系电话,换热站,小区名称,大楼名称,房间号码 "
                "from 预收剩余表"_qs;
  QVariantMap params;
  // With a name, the exact-match condition binds it as a parameter, not as a pattern.
  if (exactName) {
    sql += u" where 客户姓名=:客户姓名"_qs;
    params.insert(u"客户姓名"_qs, *exactName);
  }
  return db.select(sql + u" order by 联系地址"_qs, params);
}

}  // namespace hc
