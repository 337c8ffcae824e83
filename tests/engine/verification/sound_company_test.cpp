// A company worked only through the engine's own operations (a year change
// with prepayments offset and opening fees, payments, a reversal, a delete,
// batch late fees, late fees at the counter, an archive) passes the data
// verification; a payment booked on the wrong year's customer row does not.
#include <gtest/gtest.h>

#include "../years/year_change_fixture.h"
#include "engine/charging/annual_late_fee_run.h"
#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "engine/ledger/payment_undo.h"
#include "engine/verification/balance_check.h"
#include "engine/verification/data_checks.h"

namespace hc {
namespace {

using test::m;
using test::raw;

const QDate kToday(2026, 12, 1);
const QDateTime kTenDaysLate(QDate(2027, 1, 10), QTime(9, 0));  // 2026's deadline is 2026-12-31

LateFeeSettings lateFees(const QString& formula, const char* percent) {
  LateFeeSettings l;
  l.zhinajin_gongshi = formula;
  l.zhinajin_baifenbi = m(percent);
  return l;
}

class SoundCompanyTest : public test::YearChangeTest {
 protected:
  void customer(const QString& address, QVariantMap columns = {}) {
    for (const char16_t* zero : {u"已缴费用", u"滞纳金", u"优惠金额", u"减免金额"})
      columns.insert(QString::fromUtf16(zero), raw("0"));
    columns.insert(u"最后缴纳日期"_qs, QVariant());
    addCustomer(address, columns);
  }

  DeskItem itemOf(const QString& address, const QString& feeName) {
    for (const DeskItem& i : openItems(db(), address))
      if (i.feeName == feeName) return i;
    ADD_FAILURE() << "no item " << feeName.toStdString();
    return {};
  }

  // Pays `amount` of the item at the counter; returns the payment row's 编号.
  qint64 pay(const QString& address, const QString& feeName, const char* amount) {
    const DeskItem item = itemOf(address, feeName);
    PaymentRequest r;
    r.address = address;
    r.itemNumber = item.number;
    r.chargeYear = item.year;
    r.shownArrears = item.arrears;
    r.feeAmount = item.feeAmount;
    r.amountText = QString::fromLatin1(amount);
    r.chargeDate = kToday;
    const PaymentOutcome out = takePayment(db(), r, {s.yonghuming, s.dangqian_niandu, kToday});
    EXPECT_TRUE(out.taken()) << out.message.toStdString();
    return db().scalar(u"select 编号 from 交费明细表 where 流水号2=:n"_qs, {{u"n"_qs, out.payment->serial}}).toLongLong();
  }

  // The counter's late fee by days overdue as the item is loaded (rule A).
  LateFeeRefresh loadAtCounter(const QString& address, const QString& feeName) {
    const DeskItem item = itemOf(address, feeName);
    const ChargedItem shown{item.arrears, item.feeAmount, {}, {}, {}};
    return refreshOnTheFlyLateFee(db(), item, shown, QDate(2026, 12, 31), kTenDaysLate,
                                  lateFees(late_fee_formulas::kDaysTimesPercent, "0.05"), s.dangqian_niandu,
                                  u"产生负数4"_qs, {});
  }

  QStringList inUse() {
    QStringList out;
    for (const QVariantList& r : db().select(u"select 联系地址 from 客户资料"_qs).rows) out.append(r[0].toString());
    return out;
  }

  QStringList paidTotals() {
    QStringList out;
    const ResultTable t = paidTotalMismatches(db(), s.dangqian_niandu);
    for (const QVariantList& r : t.rows)
      out.append(u"%1 %2 %3/%4"_qs.arg(r[0].toString(), r[1].toString(), money(r[3]), money(r[4])));
    return out;
  }
};

TEST_P(SoundCompanyTest, PassesTheVerificationUntilAPaymentLandsOnTheWrongYearsCustomerRow) {
  s.kaihufei = u"是"_qs;
  s.kaihufei_guding = m("200");
  for (const QString& a : {u"预收"_qs, u"新户"_qs, u"反冲"_qs, u"删除"_qs}) customer(a);
  customer(u"停供"_qs, {{u"当前状态"_qs, u"停供"_qs}});
  addPrepaid(u"预收"_qs, "1000");
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  db().exec(u"update 客户资料 set 新开户='是' where 联系地址='新户'"_qs);
  ASSERT_TRUE(createChargeYear(db(), request(u"2026"_qs, true), s).done());
  ASSERT_EQ(items(u"预收"_qs), QStringList{u"供暖年费 1000.00/2000.00"_qs});

  // The batch late fees: 3 % of the heating fee on every heating item still owed.
  ASSERT_EQ(runAnnualLateFees(db(), u"2026"_qs, u"2026"_qs, lateFees(late_fee_formulas::kAnnualPercent, "3")), 4);
  pay(u"新户"_qs, u"供暖年费"_qs, "2060");
  const UndoSession undo{u"admin"_qs, u"2026"_qs, kToday};
  ASSERT_TRUE(reversePayment(db(), pay(u"反冲"_qs, u"供暖年费"_qs, "500"), undo).kind == UndoOutcome::Kind::Done);
  ASSERT_TRUE(deletePayment(db(), pay(u"删除"_qs, u"供暖年费"_qs, "300"), undo).kind == UndoOutcome::Kind::Done);

  // At the counter, by days overdue: 0.05 % × fee × 10 days, on top of what
  // the prepayment already took off.
  const LateFeeRefresh prepaid = loadAtCounter(u"预收"_qs, u"供暖年费"_qs);
  EXPECT_EQ(prepaid.lateFee, m("10"));
  EXPECT_EQ(prepaid.arrears, m("1010"));
  EXPECT_EQ(loadAtCounter(u"新户"_qs, u"开户费"_qs).arrears, m("201"));

  EXPECT_EQ(unbalancedListedCustomers(db(), u"2026"_qs, inUse()), QStringList());
  EXPECT_EQ(paidTotals(), QStringList());

  // Archived, the year still adds up; the next year starts clean.
  ASSERT_TRUE(archiveCurrentYear(db(), u"2026"_qs, s).done());
  EXPECT_EQ(unbalancedArchivedCustomers(db(), u"2026"_qs), QStringList());
  EXPECT_EQ(paidTotals(), QStringList());
  ASSERT_TRUE(createChargeYear(db(), request(u"2027"_qs), s).done());
  EXPECT_EQ(paidTotals(), QStringList());

  // A workstation still on 2026 books a 2026 payment on the 2027 customer row.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2) values ('反冲','2026','供暖年费',:p,999)"_qs,
            {{u"p"_qs, raw("100")}});
  db().exec(u"update 客户资料 set 已缴费用=已缴费用+:p where 联系地址='反冲'"_qs, {{u"p"_qs, raw("100")}});
  EXPECT_EQ(paidTotals(), (QStringList{u"2026 反冲 0.00/100.00"_qs, u"2027 反冲 100.00/0.00"_qs}));
}

HC_ON_BOTH_ENGINES(SoundCompanyTest);

}  // namespace
}  // namespace hc
