#include "payment_bench.h"

#include <QDate>

#include "company_check.h"
#include "company_generator.h"
#include "engine/charging/payment_service.h"
#include "median.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

// Payments of each kind that the medians are taken of.
constexpr int kRepeats = 21;
// Every payment takes this much off an item that owes more, so it stays open.
const Money kPart = Money::fromInteger(1);

// An open item of the current year as the charging window shows it.
struct ShownItem {
  qint64 number = 0;
  QString address, name, region, district, customerType, year, feeName;
  Money fee, arrears, area, standard;
};

// 2 × kRepeats open items spread over the whole company: one half for the
// service, the other for the bare transaction.
QList<ShownItem> itemsToCharge(Database& db, const QString& year) {
  const ResultTable t = db.select(
      u"select 编号,联系地址,客户姓名,客户地区,小区名称,客户类型,交费年度,费用名称,费用金额,欠费金额,供热面积,供热标准 "
      "from 欠费明细表 where 交费年度=:年度 and 欠费金额>:下限 order by 编号"_qs,
      {{u"年度"_qs, year}, {u"下限"_qs, (kPart + kPart).toVariant()}});
  const int wanted = 2 * kRepeats;
  if (t.rowCount() < wanted) throw DbError(u"too few open items to charge"_qs);
  QList<ShownItem> items;
  for (int i = 0; i < wanted; ++i) {
    const QVariantList& r = t.rows[qsizetype(i) * t.rowCount() / wanted];
    const auto money = [&](int c) { return Money::fromRaw(r[c].toLongLong()); };
    items.append({r[0].toLongLong(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                  r[5].toString(), r[6].toString(), r[7].toString(), money(8), money(9), money(10), money(11)});
  }
  return items;
}

PaymentRequest requestFor(const ShownItem& item, const QDate& today) {
  PaymentRequest r;
  r.address = item.address;
  r.customerName = item.name;
  r.region = item.region;
  r.district = item.district;
  r.customerType = item.customerType;
  r.area = item.area;
  r.standard = item.standard;
  r.itemNumber = item.number;
  r.chargeYear = item.year;
  r.shownArrears = item.arrears;
  r.feeAmount = item.fee;
  r.amountText = kPart.toString();
  r.chargeDate = today;
  r.invoiceNumber = u"FP-1"_qs;
  return r;
}

// The least a payment must do, in one transaction: draw the serial, write the
// ledger row with the same columns, lower the item, raise the customer's total.
void barePayment(Database& db, const ShownItem& item, const QDate& today) {
  Transaction transaction(db);
  const qint64 serial = db.scalar(u"select coalesce(max(流水号2),0)+1 from 交费明细表"_qs).toLongLong();
  const QVariant zero = Money().toVariant();
  const QVariantMap row{
      {u"联系地址"_qs, item.address}, {u"客户姓名"_qs, item.name},         {u"交费金额"_qs, kPart.toVariant()},
      {u"交费日期"_qs, isoDate(today)}, {u"交费年度"_qs, item.year},       {u"客户地区"_qs, item.region},
      {u"供热面积"_qs, item.area.toVariant()}, {u"收费备注"_qs, QString()}, {u"费用名称"_qs, item.feeName},
      {u"操作员"_qs, u"admin"_qs},    {u"发票号"_qs, u"FP-1"_qs},          {u"优惠比例"_qs, zero},
      {u"优惠金额"_qs, zero},         {u"供热标准"_qs, item.standard.toVariant()}, {u"滞纳罚金"_qs, zero},
      {u"费用金额"_qs, item.fee.toVariant()}, {u"流水号"_qs, paymentSerialText(serial)}, {u"流水号2"_qs, serial},
      {u"减免金额"_qs, zero},         {u"欠费金额"_qs, (item.arrears - kPart).toVariant()},
      {u"小区名称"_qs, item.district}, {u"大楼名称"_qs, QString()},       {u"收费员"_qs, QString()},
      {u"客户类型"_qs, item.customerType}, {u"联系电话"_qs, QString()},   {u"现金"_qs, zero},
      {u"银行卡"_qs, zero},           {u"转账"_qs, zero},                 {u"汇款"_qs, zero},
      {u"支票"_qs, zero}};
  const QStringList columns = row.keys();
  db.exec(u"insert into 交费明细表 (%1) values (:%2)"_qs.arg(columns.join(u','), columns.join(u",:"_qs)), row);
  db.exec(u"update 欠费明细表 set 欠费金额=:欠费金额 where 编号=:编号"_qs,
          {{u"欠费金额"_qs, (item.arrears - kPart).toVariant()}, {u"编号"_qs, item.number}});
  db.exec(u"update 客户资料 set 最后缴纳日期=:日期,已缴费用=已缴费用+:金额 where 联系地址=:联系地址"_qs,
          {{u"日期"_qs, isoDate(today)}, {u"金额"_qs, kPart.toVariant()}, {u"联系地址"_qs, item.address}});
  transaction.commit();
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  const QDate today = QDate::currentDate();
  const PaymentSession session{u"admin"_qs, shape.currentYear, today};
  const QList<ShownItem> items = itemsToCharge(db, shape.currentYear);

  // Timed in turns (see Timings), each on customers of its own.
  Timings service, bare;
  QString problem;
  for (int i = 0; i < kRepeats; ++i) {
    const PaymentRequest r = requestFor(items[2 * i], today);
    service.time([&] {
      const PaymentOutcome out = takePayment(db, r, session);
      if (!out.taken()) problem = out.message;
    });
    if (!problem.isEmpty()) throw DbError(problem);
    bare.time([&] { barePayment(db, items[2 * i + 1], today); });
  }
  watch.addSeconds(service.medianSeconds());

  ScenarioResult result;
  result.rows = 1;
  result.floor.rows = 1;
  result.floor.measure = [floor = bare.medianSeconds()](Database&) { return floor; };
  return result;
}

// The payments of both kinds left the company consistent: serials, item and customer totals.
Verdict verify(Database& db, const CompanyShape& shape) { return {checkCompany(db, shape), {}}; }

}  // namespace

Scenario paymentScenario() { return {u"payment"_qs, run, verify}; }

}  // namespace hc::bench
