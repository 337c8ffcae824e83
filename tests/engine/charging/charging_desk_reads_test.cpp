/*
 * Checks the desk's read helpers: discount amounts under each rounding mode, whether a day's
 * takings are closed and which charge date to propose, and the customer and items shown for an
 * address. It also checks sums already paid, the configured discount for a customer type, and a
 * charging year's dates. Apart from the pure discountAmountOf, each helper reads tables that the
 * tests fill directly.
 */
#include <gtest/gtest.h>

#include "desk_fixture.h"

namespace hc {
namespace {

using test::m;

TEST(DeskDiscountAmount, TwoDecimalsFirstThenTheRoundingMode) {
  struct Case {
    const char* fee;
    const char* ratio;
    const char* mode;
    const char* expected;
  };
  // 987.65 × 0.03 = 29.6295 becomes 29.63 first. 取整 then gives 29, 四舍五入 gives 30, 角 gives 29.6 and
  // 角分 keeps 29.63.
  const Case cases[] = {
      {"2000", "0.03", "取整", "60"},
      {"987.65", "0.03", "取整", "29"},  // 29.6295 -> 29.63
      {"987.65", "0.03", "四舍五入", "30"},
      {"987.65", "0.03", "角", "29.6"},
      {"987.65", "0.03", "角分", "29.63"},
      // The two-decimal step decides: 0.495 -> 0.50 -> 1, and 49.99725 -> 50.00 -> 50.
      {"16.5", "0.03", "四舍五入", "1"},
      {"1234.5", "0.0405", "取整", "50"},
      {"2000", "0", "角分", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(discountAmountOf(m(c.fee), m(c.ratio), QString::fromUtf8(c.mode)), m(c.expected))
        << c.fee << " x " << c.ratio << " " << c.mode;
}

class DeskReadsTest : public test::DeskTest {};

TEST_P(DeskReadsTest, ClosedDayProposesTomorrow) {
  const QDate today(2025, 11, 3);
  EXPECT_FALSE(isTakingsClosed(db(), today));
  EXPECT_EQ(proposedChargeDate(db(), today), today);
  // Closing 3 November moves the proposal to the 4th; the 4th itself is not closed, so it proposes
  // itself.
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-11-03')"_qs);
  EXPECT_TRUE(isTakingsClosed(db(), today));
  EXPECT_EQ(proposedChargeDate(db(), today), QDate(2025, 11, 4));
  EXPECT_EQ(proposedChargeDate(db(), today.addDays(1)), today.addDays(1));
}

TEST_P(DeskReadsTest, CustomerOfTheItemsYear) {
  db().exec(u"update 客户资料 set 最后缴纳日期='2025-03-05', 优惠比例=:r, 物业费减免=:p where 联系地址=:a"_qs,
            {{u"r"_qs, m("0.03").toVariant()}, {u"p"_qs, m("12.5").toVariant()}, {u"a"_qs, kAddress}});
  db().exec(u"update 历史客户资料 set 客户姓名='张三(旧)', 最后缴纳日期='2024/1/9', 热费金额=:h where 联系地址=:a"_qs,
            {{u"h"_qs, m("1800").toVariant()}, {u"a"_qs, kAddress}});

  // A year equal to the current one, or an empty year, reads 客户资料.
  const DeskCustomer current = loadDeskCustomer(db(), kAddress, kCurrent, kCurrent);
  ASSERT_TRUE(current.found);
  EXPECT_EQ(current.name, u"张三"_qs);
  EXPECT_EQ(current.customerType, u"居民"_qs);
  EXPECT_EQ(current.lastPayment, u"2025-03-05"_qs);
  EXPECT_EQ(current.discountRatio, m("0.03"));
  EXPECT_EQ(current.propertyReduction, m("12.5"));
  EXPECT_EQ(current.area, Money());  // empty column reads as 0
  EXPECT_EQ(loadDeskCustomer(db(), kAddress, QString(), kCurrent).name, u"张三"_qs);

  // An earlier year reads its 历史客户资料 row, and the date stored as 2024/1/9 comes back as
  // 2024-01-09.
  const DeskCustomer archived = loadDeskCustomer(db(), kAddress, kArchived, kCurrent);
  ASSERT_TRUE(archived.found);
  EXPECT_EQ(archived.name, u"张三(旧)"_qs);
  EXPECT_EQ(archived.heatingFee, m("1800"));
  EXPECT_EQ(archived.lastPayment, u"2024-01-09"_qs);

  // An unknown address, or a year with no archived row, gives found false and an empty name.
  for (const auto& [address, year] : {std::pair{u"0"_qs, kCurrent}, std::pair{kAddress, u"2020"_qs}}) {
    const DeskCustomer none = loadDeskCustomer(db(), address, year, kCurrent);
    EXPECT_FALSE(none.found) << address.toStdString() << " " << year.toStdString();
    EXPECT_TRUE(none.name.isEmpty());
  }
}

TEST_P(DeskReadsTest, OnlyTheCustomersOwnItemsInNumberOrder) {
  const qint64 heating = addItem(kCurrent, u"供暖年费"_qs, "2000");
  // This item belongs to another address, so every read for kAddress must leave it out.
  const qint64 foreign = addItem(kCurrent, u"供暖年费"_qs, "900", nullptr, u"别人家"_qs);
  const qint64 opening = addItem(kArchived, u"开户费"_qs, "300", "280");

  // Items of both years come back together in number order.
  const QList<DeskItem> items = openItems(db(), kAddress);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].number, heating);
  EXPECT_EQ(items[1].number, opening);
  EXPECT_TRUE(items[1].isOpeningFee());
  EXPECT_EQ(items[1].year, kArchived);
  EXPECT_EQ(items[1].feeAmount, m("300"));
  EXPECT_EQ(items[1].arrears, m("280"));

  EXPECT_FALSE(openItem(db(), kAddress, foreign));
  ASSERT_TRUE(openItem(db(), kAddress, opening));
  EXPECT_EQ(openItem(db(), kAddress, opening)->arrears, m("280"));

  const ResultTable all = openItemGrid(db(), kAddress);
  EXPECT_EQ(all.columns, (QStringList{u"编号"_qs, u"费用名称"_qs, u"交费年度"_qs, u"欠费金额"_qs, u"优惠金额"_qs,
                                      u"减免金额"_qs, u"滞纳金"_qs}));
  EXPECT_EQ(all.rowCount(), 2);
  // Given a number, the grid holds just that row, and no row for another address's item.
  const ResultTable one = openItemGrid(db(), kAddress, opening);
  ASSERT_EQ(one.rowCount(), 1);
  EXPECT_EQ(one.rows[0][0].toLongLong(), opening);
  EXPECT_EQ(openItemGrid(db(), kAddress, foreign).rowCount(), 0);
}

TEST_P(DeskReadsTest, PaidOnItemSumsItsYearAndFeeName) {
  const QString insert = u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额) values (:a,:y,:n,:x)"_qs;
  for (const auto& [address, year, name, amount] :
       {std::tuple{kAddress, kCurrent, u"供暖年费"_qs, "500"}, std::tuple{kAddress, kCurrent, u"供暖年费"_qs, "120.5"},
        std::tuple{kAddress, kCurrent, u"开户费"_qs, "300"}, std::tuple{kAddress, kArchived, u"供暖年费"_qs, "7"},
        std::tuple{u"别人家"_qs, kCurrent, u"供暖年费"_qs, "9"}})
    db().exec(insert, {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, m(amount).toVariant()}});
  // 500 + 120.5 = 620.5. The opening fee, the archived year's 7 and the other address's 9 are not
  // counted, and a fee name with no payments gives 0.
  EXPECT_EQ(paidOnItem(db(), kAddress, kCurrent, u"供暖年费"_qs), m("620.5"));
  EXPECT_EQ(paidOnItem(db(), kAddress, kCurrent, u"物业费"_qs), Money());
}

TEST_P(DeskReadsTest, DiscountSettingHoldsUntilItsDeadline) {
  const QString insert = u"insert into 优惠设置 (客户类型,优惠比率,截止日期) values (:t,:r,:d)"_qs;
  db().exec(insert, {{u"t"_qs, u"居民"_qs}, {u"r"_qs, m("0.02").toVariant()}, {u"d"_qs, u"2025-11-30"_qs}});
  db().exec(insert, {{u"t"_qs, u"居民"_qs}, {u"r"_qs, m("0.03").toVariant()}, {u"d"_qs, u"2025-10-31"_qs}});
  db().exec(insert, {{u"t"_qs, u"商业"_qs}, {u"r"_qs, m("0.05").toVariant()}, {u"d"_qs, u"2025-12-31"_qs}});
  db().exec(insert, {{u"t"_qs, u"单位"_qs}, {u"r"_qs, QVariant()}, {u"d"_qs, u"2025-12-31"_qs}});

  struct Case {
    QString type;
    QDate chargeDate;
    const char* ratio;
  };
  // On a day covered by several settings of one type, the one with the earliest deadline not yet
  // passed applies. The deadline day itself still counts, as 31 October shows.
  const Case cases[] = {
      {u"居民"_qs, QDate(2025, 10, 31), "0.03"},  // both hold: the one ending first
      {u"居民"_qs, QDate(2025, 11, 1), "0.02"},
      {u"居民"_qs, QDate(2025, 12, 1), "0"},      // expired
      {u"商业"_qs, QDate(2025, 12, 31), "0.05"},
      {u"单位"_qs, QDate(2025, 12, 1), "0"},      // empty ratio
      {u"其他"_qs, QDate(2025, 1, 1), "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(discountSettingRatio(db(), c.type, c.chargeDate), m(c.ratio))
        << c.type.toStdString() << " " << c.chargeDate.toString(Qt::ISODate).toStdString();
}

TEST_P(DeskReadsTest, YearWithItsCutoffDate) {
  db().exec(u"insert into 收费年度 (收费年度,收费截止日期,开始供暖时间,结束供暖时间,物业收费开始日期,物业收费结束日期) "
            "values ('2025','2025-12-31','2025-11-01','2026-03-31','2025-01-01','2025-12-31')"_qs);
  // The season dates stay as strings, while cutoff is read as a QDate; a year with no row gives
  // nullopt.
  const std::optional<DeskYear> year = loadDeskYear(db(), kCurrent);
  ASSERT_TRUE(year);
  EXPECT_EQ(year->heatingFrom, u"2025-11-01"_qs);
  EXPECT_EQ(year->propertyTo, u"2025-12-31"_qs);
  EXPECT_EQ(year->cutoff, QDate(2025, 12, 31));
  EXPECT_FALSE(loadDeskYear(db(), kArchived));
}

HC_ON_BOTH_ENGINES(DeskReadsTest);

}  // namespace
}  // namespace hc
