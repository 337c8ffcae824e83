#include "engine/ledger/ledger_receipt.h"

#include "engine/charging/charging_desk.h"
#include "engine/charging/desk_rows.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QString kPaymentColumns =
    u"联系地址,客户姓名,交费年度,费用名称,交费日期,交费金额,欠费金额,费用金额,滞纳罚金,优惠金额,减免金额,"
    "供热面积,供热标准,流水号,收费备注,客户地区,小区名称,大楼名称,客户类型,联系电话"_qs;

// The payment row by column name; empty when there is none.
QVariantMap paymentRow(Database& db, const QString& where, const QVariantMap& params) {
  const ResultTable t = db.select(u"select "_qs + kPaymentColumns + u" from 交费明细表 where "_qs + where, params);
  QVariantMap row;
  if (t.rows.isEmpty()) return row;
  for (int i = 0; i < t.columns.size(); ++i) row.insert(t.columns[i], t.rows[0][i]);
  return row;
}

// The customer as the charging window showed it for the payment's year: the
// row of that year, else the current row (arrears taken over from a year
// without an archived row), else what the payment row kept of a customer
// that is gone.
DeskCustomer customerOf(Database& db, const Session& session, const QVariantMap& p) {
  const QString address = p.value(u"联系地址"_qs).toString();
  DeskCustomer c = loadDeskCustomer(db, address, p.value(u"交费年度"_qs).toString(), session.dangqian_niandu);
  if (!c.found) c = loadDeskCustomer(db, address, session.dangqian_niandu, session.dangqian_niandu);
  if (c.found) return c;
  c.address = address;
  c.name = p.value(u"客户姓名"_qs).toString();
  c.customerType = p.value(u"客户类型"_qs).toString();
  c.station = p.value(u"客户地区"_qs).toString();
  c.district = p.value(u"小区名称"_qs).toString();
  c.building = p.value(u"大楼名称"_qs).toString();
  c.telephone = p.value(u"联系电话"_qs).toString();
  return c;
}

ReceiptFacts factsOf(Database& db, const Session& session, const QVariantMap& p) {
  const auto money = [&p](const QString& column) { return moneyOf(p.value(column)); };
  const DeskCustomer c = customerOf(db, session, p);
  ReceiptFacts f;
  f.unitName = c.unit;
  f.customerName = c.name;
  f.address = c.address;
  f.customerType = c.customerType;
  f.station = c.station;
  f.district = c.district;
  f.building = c.building;
  f.room = c.room;
  f.telephone = c.telephone;
  f.mobile = c.mobile;
  f.otherInfo = c.otherInfo;
  f.manualCode = c.manualCode;
  f.openingFee = c.openingFee;
  // Area and standard as the payment was taken with them.
  f.area = money(u"供热面积"_qs);
  f.standard = money(u"供热标准"_qs);

  f.feeName = p.value(u"费用名称"_qs).toString();
  const bool property = f.feeName == fee_names::kProperty;
  const Money feeAmount = money(u"费用金额"_qs);
  // A property-fee item shows its own amount where the heating fee stands.
  f.heatingFee = property ? feeAmount : c.heatingFee;
  f.stopFee = f.feeName == fee_names::kStopHeating ? feeAmount : Money();
  f.chargeStandard = receiptChargeStandard(db, session, f.feeName, f.customerType, *f.standard);
  f.chargeYear = p.value(u"交费年度"_qs).toString();
  const DeskYear y = loadDeskYear(db, f.chargeYear).value_or(DeskYear{});
  f.periodFrom = property ? y.propertyFrom : y.heatingFrom;
  f.periodTo = property ? y.propertyTo : y.heatingTo;
  f.cutoffDate = y.cutoffText;

  f.amount = money(u"交费金额"_qs);
  f.arrearsAfter = money(u"欠费金额"_qs);
  // What was owed when the payment was taken: what it paid and what it left.
  f.arrearsBefore = f.amount + *f.arrearsAfter;
  f.lateFee = money(u"滞纳罚金"_qs);
  f.discount = money(u"优惠金额"_qs);
  f.reduction = money(u"减免金额"_qs);
  f.serialText = p.value(u"流水号"_qs).toString();
  f.remark = p.value(u"收费备注"_qs).toString();
  f.operatorName = session.yonghuming;
  f.chargeDate = storedDate(p.value(u"交费日期"_qs)).value_or(QDate());
  return f;
}

std::optional<ReceiptFacts> receiptOfRow(Database& db, const Session& session, const QString& where,
                                         const QVariantMap& params) {
  const QVariantMap p = paymentRow(db, where, params);
  if (p.isEmpty()) return std::nullopt;
  return factsOf(db, session, p);
}

}  // namespace

std::optional<ReceiptFacts> ledgerReceiptFacts(Database& db, const Session& session, qint64 paymentNumber) {
  return receiptOfRow(db, session, u"编号=:编号"_qs, {{u"编号"_qs, paymentNumber}});
}

std::optional<ReceiptFacts> receiptFactsOfSerial(Database& db, const Session& session, qint64 serial) {
  return receiptOfRow(db, session, u"流水号2=:流水号2"_qs, {{u"流水号2"_qs, serial}});
}

}  // namespace hc
