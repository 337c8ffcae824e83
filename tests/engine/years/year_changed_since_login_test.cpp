// A workstation that logged in before another one changed the charge year
// chose customer rows by a year that is no longer current: each of its money
// writes is refused and writes nothing, and after logging in again the same
// payment lands on the archived row of its year.
#include <gtest/gtest.h>

#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "engine/core/current_year_guard.h"
#include "engine/imports/payment_import.h"
#include "engine/ledger/payment_undo.h"
#include "platform/db/db_error.h"
#include "support/payment_workbook.h"
#include "year_change_fixture.h"

namespace hc {
namespace {

using test::m;

const QDate kToday = QDate::currentDate();

class YearChangedSinceLoginTest : public test::YearChangeTest {
 protected:
  void SetUp() override {
    YearChangeTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    s.yonghuming = u"admin"_qs;
    addCustomer(u"甲"_qs, {{u"是否欠费"_qs, u"是"_qs}, {u"已缴费用"_qs, test::raw("0")}});
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额,滞纳金) "
              "values ('甲','2025','供暖年费',:x,:x,0,0,0)"_qs,
              {{u"x"_qs, test::raw("2000")}});
  }

  PaymentRequest request(const char* arrears, const char* typed) {
    PaymentRequest r;
    r.address = u"甲"_qs;
    r.customerName = u"张三"_qs;
    r.itemNumber = db().scalar(u"select 编号 from 欠费明细表 where 联系地址='甲' and 交费年度='2025'"_qs).toLongLong();
    r.chargeYear = u"2025"_qs;
    r.shownArrears = m(arrears);
    r.feeAmount = m("2000");
    r.amountText = QString::fromUtf8(typed);
    r.chargeDate = kToday;
    return r;
  }

  PaymentOutcome pay(const Session& as, const char* arrears, const char* typed) {
    return takePayment(db(), request(arrears, typed), {as.yonghuming, as.dangqian_niandu, kToday});
  }

  QString workbook() {
    return test::writePaymentWorkbook(testDatabase().folder() + u"/收费.xlsx"_qs,
                                      {{u"张三"_qs, 300, kToday.toString(Qt::ISODate), u"一站"_qs, QString(),
                                        u"供暖年费"_qs, u"银行"_qs, u"F-9"_qs, u"甲"_qs, u"幸福小区"_qs, u"1号楼"_qs,
                                        u"居民"_qs}});
  }
};

TEST_P(YearChangedSinceLoginTest, EveryMoneyWriteOfTheStaleSessionIsRefusedAndWritesNothing) {
  const Session loggedIn = s;  // workstation A, logged in while 2025 is current
  const PaymentOutcome first = pay(loggedIn, "2000", "500");
  ASSERT_TRUE(first.taken()) << first.message.toStdString();
  const qint64 firstRow =
      db().scalar(u"select 编号 from 交费明细表 where 流水号2=:n"_qs, {{u"n"_qs, first.payment->serial}}).toLongLong();
  // A stages a bank file before the change; it applies it after.
  const PaymentStaging staged = stagePaymentWorkbook(db(), workbook(), loggedIn);
  ASSERT_EQ(staged.staged, 1) << staged.refusal.toStdString();

  changeYear();  // workstation B archives 2025 and opens 2026
  const QStringList before = test::everything(db());

  const UndoSession undoAs{loggedIn.yonghuming, loggedIn.dangqian_niandu, kToday};
  const PaymentOutcome paid = pay(loggedIn, "1500", "100");
  EXPECT_EQ(paid.kind, PaymentOutcome::Kind::Refused);
  EXPECT_EQ(paid.message, kYearChangedMessage);
  EXPECT_EQ(reversePayment(db(), firstRow, undoAs).message, kYearChangedMessage);
  EXPECT_EQ(deletePayment(db(), firstRow, undoAs).message, kYearChangedMessage);
  const PaymentImportOutcome imported = applyStagedPayments(db(), loggedIn);
  EXPECT_EQ(imported.message, kYearChangedMessage);
  EXPECT_EQ(imported.applied, 0);
  // The counter's adjustments of the item write the customer row of its year as well.
  try {
    addItemReduction(db(), DeskClerk{loggedIn.yonghuming, loggedIn.dangqian_niandu}, u"甲"_qs, u"2025"_qs, u"供暖年费"_qs, m("10"));
    ADD_FAILURE() << "a reduction of the stale session was written";
  } catch (const DbError& e) {
    EXPECT_EQ(e.message(), kYearChangedMessage);
  }

  EXPECT_EQ(test::everything(db()), before);
}

TEST_P(YearChangedSinceLoginTest, AfterLoggingInAgainAnEarlierYearsPaymentRaisesItsArchivedRow) {
  Session loggedIn = s;
  changeYear();
  loggedIn.dangqian_niandu = s.dangqian_niandu;  // logged in again: 2026
  const PaymentOutcome paid = pay(loggedIn, "2000", "500");
  ASSERT_TRUE(paid.taken()) << paid.message.toStdString();
  EXPECT_EQ(money(db().scalar(u"select 已缴费用 from 历史客户资料 where 联系地址='甲' and 年度='2025'"_qs)), u"500.00"_qs);
  EXPECT_EQ(money(db().scalar(u"select 已缴费用 from 客户资料 where 联系地址='甲'"_qs)), u"0.00"_qs);
}

HC_ON_BOTH_ENGINES(YearChangedSinceLoginTest);

}  // namespace
}  // namespace hc
