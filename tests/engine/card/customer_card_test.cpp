/*
 * Tests the customer-card reads against the small-company fixture, running on both engines.
 * cardCustomer picks the current or archived customer row by the chosen year and the current year.
 * cardItems lists every year's items, computing the outstanding amount and the estimated late fee.
 * cardPayments lists one address's payments. Amounts are raw Money integers where 10000 is one
 * yuan, so 1000000 is 100.
 */
#include "engine/card/customer_card.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
// A second address, used to show that another customer's items and payments are left out.
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;

class CustomerCardTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Skips the company fill when the base setup failed or skipped the test.
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
  }
  void addItem(const QString& address, const QString& year, const QString& fee, qint64 amount, qint64 discount = 0,
               qint64 reduction = 0) {
    // 费用金额 and 欠费金额 both bind :金额; discount and reduction default to zero.
    db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 费用金额, 欠费金额, 优惠金额, 减免金额) "
              "values (:地址, :年度, :费用, :金额, :金额, :优惠, :减免)"_qs,
              {{u"地址"_qs, address}, {u"年度"_qs, year}, {u"费用"_qs, fee}, {u"金额"_qs, amount},
               {u"优惠"_qs, discount}, {u"减免"_qs, reduction}});
  }
  void addPayment(const QString& address, const QString& year, const QString& fee, qint64 amount, int serial) {
    // 流水号 is the serial padded to seven digits, so 11 becomes "0000011"; 流水号2 holds the bare
    // number. The date and note are fixed.
    db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 费用名称, 交费金额, 交费日期, 收费备注, 流水号, 流水号2) "
              "values (:地址, :年度, :费用, :金额, '2026-01-05', '备注', :流水, :流水2)"_qs,
              {{u"地址"_qs, address}, {u"年度"_qs, year}, {u"费用"_qs, fee}, {u"金额"_qs, amount},
               {u"流水"_qs, u"%1"_qs.arg(serial, 7, 10, QChar(u'0'))}, {u"流水2"_qs, serial}});
  }
  static QString nameOf(const std::optional<QVariantMap>& row) {
    return row ? row->value(u"客户姓名"_qs).toString() : u"<none>"_qs;
  }
};

TEST_P(CustomerCardTest, ReadsTheRowOfTheChosenYear) {
  // A second archived year, so the year decides which archived row is read.
  db().exec(u"insert into 历史客户资料 (联系地址, 客户姓名, 年度) values (:地址, '张三(前年)', '2024')"_qs,
            {{u"地址"_qs, kZhang}});
  struct Case { const char16_t* year; const char16_t* current; const char16_t* name; };
  // Each case gives the chosen year, the current year and the expected name. A chosen year equal
  // to the current year, or an empty one, reads the working row. An earlier year reads that year's
  // archived row. 2023 has no row at all.
  for (const Case& c : {Case{u"2026", u"2026", u"张三"}, Case{u"2025", u"2026", u"张三(旧)"},
                        Case{u"2024", u"2026", u"张三(前年)"}, Case{u"", u"2026", u"张三"},
                        // No current year: the working rows, whatever year was chosen.
                        Case{u"2025", u"", u"张三"}, Case{u"2023", u"2026", u"<none>"}})
    EXPECT_EQ(nameOf(cardCustomer(db(), kZhang, QString::fromUtf16(c.year), QString::fromUtf16(c.current))),
              QString::fromUtf16(c.name))
        << QString::fromUtf16(c.year).toStdString() << "/" << QString::fromUtf16(c.current).toStdString();
}

TEST_P(CustomerCardTest, ItemsOfEveryYearWithEstimateLessWhatWasPaidAndGranted) {
  db().exec(u"insert into 收费年度 (收费年度, 收费截止日期) values ('2024', '2024-12-31')"_qs);
  addItem(kZhang, u"2025"_qs, u"供暖年费"_qs, 1000000, 50000, 30000);  // 100, discount 5, reduction 3
  addItem(kZhang, u"2026"_qs, u"供暖年费"_qs, 2000000);                 // cut-off not yet passed
  addItem(kZhang, u"2024"_qs, u"开户费"_qs, 333300);                    // 33.33: estimate rounds
  addItem(kZhang, u"2019"_qs, u"供暖年费"_qs, 500000);                  // a year without dates
  addItem(kLi, u"2025"_qs, u"供暖年费"_qs, 1000000);
  addPayment(kZhang, u"2025"_qs, u"供暖年费"_qs, 400000, 11);  // counts
  addPayment(kZhang, u"2025"_qs, u"物业费"_qs, 70000, 12);     // another fee
  addPayment(kLi, u"2025"_qs, u"供暖年费"_qs, 90000, 13);      // another customer
  // Payments count only when the address, year and fee all match: 40 is deducted from 2025 供暖年费,
  // while the 物业费 payment and kLi's payment are not.
  LateFeeSettings settings;
  settings.zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
  settings.zhinajin_baifenbi = Money::fromText(u"0.05");
  // 10.5 days after the 2025 cut-off, 375 after the 2024 one.
  const QDateTime now(QDate(2026, 1, 10), QTime(12, 0));

  // 2024 works out as 33.33 + 6.25 = 39.58. The 2019 item has no charge-year dates, so it shows
  // its full 50 with no late fee.
  const QList<CardItem> items = cardItems(db(), kZhang, now, settings);
  QStringList shown;
  for (const CardItem& i : items)
    shown << u"%1 %2 %3 %4"_qs.arg(i.year, i.feeName, i.outstanding.toString(), i.lateFee.toString());
  EXPECT_EQ(shown, (QStringList{
                       u"2025 供暖年费 52.5 0.5"_qs,  // 100 + 100×0.05×10/100 − 40 − 5 − 3
                       u"2026 供暖年费 200 0"_qs,
                       u"2024 开户费 39.58 6.25"_qs,  // 33.33×0.05×375/100 = 6.2494 → 6.25
                       u"2019 供暖年费 50 0"_qs,
                   }));
  // An unknown address gives an empty list rather than an error.
  EXPECT_TRUE(cardItems(db(), u"无此地址"_qs, now, settings).isEmpty());
}

TEST_P(CustomerCardTest, OnlyTheDaysFormulaIsEstimatedOtherwiseTheStoredLateFeeIsShown) {
  db().exec(u"insert into 收费年度 (收费年度, 收费截止日期) values ('2022', '2022-12-31')"_qs);
  addItem(kZhang, u"2022"_qs, u"供暖年费"_qs, 20000000);  // 2,000
  // The batch run charged 3 % of the annual fee once: 60.
  db().exec(u"update 欠费明细表 set 滞纳金=600000, 欠费金额=20600000 where 联系地址=:地址"_qs, {{u"地址"_qs, kZhang}});
  // From the 2022-12-31 deadline: 31 days of January, 28 of February and 1 of March make 60 days.
  const QDateTime sixtyDaysLate(QDate(2023, 3, 1), QTime(9, 0));
  struct Case { QString formula; const char* percent; const char* lateFee; const char* outstanding; };
  // Under the annual formula, or with no formula, the stored 60 shows as is. The days formula
  // replaces it rather than adding to it: 2000 + 120 = 2120, not 2180.
  for (const Case& c : {Case{late_fee_formulas::kAnnualPercent, "3", "60", "2060"},
                        Case{QString(), "0", "60", "2060"},  // no late fees any more: what was charged stays
                        Case{late_fee_formulas::kDaysTimesPercent, "0.1", "120", "2120"}}) {  // the estimate: 2000 × 0.1 % × 60
    SCOPED_TRACE(c.formula.toStdString());
    LateFeeSettings settings;
    settings.zhinajin_gongshi = c.formula;
    settings.zhinajin_baifenbi = Money::fromText(QString::fromUtf8(c.percent));
    const QList<CardItem> items = cardItems(db(), kZhang, sixtyDaysLate, settings);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].lateFee, Money::fromText(QString::fromUtf8(c.lateFee)));
    EXPECT_EQ(items[0].outstanding, Money::fromText(QString::fromUtf8(c.outstanding)));
  }
}

TEST_P(CustomerCardTest, PaymentsOfTheAddressOnly) {
  addPayment(kZhang, u"2025"_qs, u"供暖年费"_qs, 400000, 11);
  addPayment(kZhang, u"2026"_qs, u"物业费"_qs, 70000, 12);
  // Only kZhang's two payments are returned, with exactly these five columns.
  const ResultTable t = cardPayments(db(), kZhang);
  EXPECT_EQ(t.columns, (QStringList{u"交费年度"_qs, u"费用名称"_qs, u"交费金额"_qs, u"交费日期"_qs, u"收费备注"_qs}));
  ASSERT_EQ(t.rowCount(), 2);
  EXPECT_EQ(t.rows[0][1].toString(), u"供暖年费"_qs);
  EXPECT_EQ(t.rows[1][1].toString(), u"物业费"_qs);
}

HC_ON_BOTH_ENGINES(CustomerCardTest);

}  // namespace
}  // namespace hc
