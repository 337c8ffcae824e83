/*
 * Tests regionSummary, which totals households, areas and money per customer region for a chosen
 * year, and regionSummaryMismatch, which flags a region row whose totals do not agree. The fixture
 * fills a small company, then the helpers add owed items and payments for a region and year. For
 * the current year, the sums come from those items and payments. For an earlier year, the rows
 * charged come from that year's 历史客户资料 archive.
 */
#include "engine/customerlist/region_summary.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class RegionSummaryTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Filling the company needs a working schema, so a skipped or failed base set-up stops here.
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
  }
  void item(const QString& region, const QString& year, const QString& fee, const char16_t* owed) {
    // The fee and the owed amount are bound to the same raw value, so every item starts fully
    // unpaid.
    db().exec(u"insert into 欠费明细表 (联系地址, 客户地区, 交费年度, 费用名称, 费用金额, 欠费金额) "
              "values ('x', :r, :y, :f, :m, :m)"_qs,
              {{u"r"_qs, region}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"m"_qs, Money::fromText(owed).raw()}});
  }
  void payment(const QString& region, const QString& year, const QString& fee, const char16_t* paid) {
    // A static counter gives each payment a distinct 流水号2 across every test in the process.
    static int serial = 100;
    db().exec(u"insert into 交费明细表 (联系地址, 客户地区, 交费年度, 费用名称, 交费金额, 流水号2) "
              "values ('x', :r, :y, :f, :m, :s)"_qs,
              {{u"r"_qs, region}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"m"_qs, Money::fromText(paid).raw()},
               {u"s"_qs, ++serial}});
  }
  static Money at(const ResultTable& t, int row, const char16_t* column) {
    // Looks the column up by name and reads its stored integer back as Money, so the checks do not
    // depend on column positions.
    return Money::fromRaw(t.rows.at(row).value(t.columnIndex(QString::fromUtf16(column))).toLongLong());
  }
};

TEST_P(RegionSummaryTest, CurrentYearSumsPerRegionAndChecksThemExactly) {
  // 二区 adds up: charged 3000 + property 500, collected 1200, owes 2300.
  item(u"二区"_qs, u"2026"_qs, u"供暖年费"_qs, u"2000");
  item(u"二区"_qs, u"2026"_qs, u"物业费"_qs, u"300");
  payment(u"二区"_qs, u"2026"_qs, u"供暖年费"_qs, u"1000");
  payment(u"二区"_qs, u"2026"_qs, u"物业费"_qs, u"200");
  item(u"二区"_qs, u"2025"_qs, u"供暖年费"_qs, u"999");  // another year: not counted
  // 一区 is charged 20500 and owes one cent less.
  item(u"一区"_qs, u"2026"_qs, u"供暖年费"_qs, u"20499.99");

  const ResultTable t = regionSummary(db(), u"2026"_qs, u"2026"_qs);
  EXPECT_EQ(t.columns, (QStringList{u"客户地区"_qs, u"总户数"_qs, u"总面积"_qs, u"总应收金额"_qs, u"总优惠金额"_qs,
                                    u"总欠费金额"_qs, u"减免金额"_qs, u"应收停供费"_qs, u"应收占网费"_qs,
                                    u"滞纳金"_qs, u"已收热费"_qs, u"应收物业费"_qs, u"物业费欠费"_qs,
                                    u"已收物业费"_qs, u"物业费减免"_qs, u"已收费用"_qs}));
  ASSERT_EQ(t.rowCount(), 2);
  // Row order is not asserted, so each region's row is located by its name.
  const int one = t.rows[0][0].toString() == u"一区"_qs ? 0 : 1;
  const int two = 1 - one;
  EXPECT_EQ(t.rows[one][1].toLongLong(), 12);
  EXPECT_EQ(at(t, one, u"总面积"), Money::fromText(u"820"));
  EXPECT_EQ(at(t, one, u"总应收金额"), Money::fromText(u"20500"));
  EXPECT_EQ(t.rows[two][1].toLongLong(), 1);
  EXPECT_EQ(at(t, two, u"总应收金额"), Money::fromText(u"3000"));
  // The 2300 owed is the 2000 and 300 items for 2026; the 999 item for 2025 is left out.
  EXPECT_EQ(at(t, two, u"总欠费金额"), Money::fromText(u"2300"));
  EXPECT_EQ(at(t, two, u"已收费用"), Money::fromText(u"1200"));
  EXPECT_EQ(at(t, two, u"已收物业费"), Money::fromText(u"200"));
  EXPECT_EQ(at(t, two, u"物业费欠费"), Money::fromText(u"300"));
  EXPECT_EQ(at(t, two, u"应收物业费"), Money::fromText(u"500"));
  EXPECT_EQ(at(t, two, u"已收热费"), Money::fromText(u"1000"));
  EXPECT_FALSE(regionSummaryMismatch(t, two));  // property payments do not count twice
  EXPECT_TRUE(regionSummaryMismatch(t, one));   // one cent off
}

TEST_P(RegionSummaryTest, EarlierYearReadsTheArchiveOfThatYear) {
  // 热费金额 holds raw Money, so each of these rows is charged a small amount, and only the 2025 row
  // belongs to the year asked for.
  db().exec(u"insert into 历史客户资料 (客户地区, 联系地址, 热费金额, 年度) values ('二区', 'y', 10000, '2025'), "
            "('二区', 'z', 10000, '2024')"_qs);
  payment(u"二区"_qs, u"2025"_qs, u"供暖年费"_qs, u"7");
  const ResultTable t = regionSummary(db(), u"2025"_qs, u"2026"_qs);
  ASSERT_EQ(t.rowCount(), 2);
  const int two = t.rows[0][0].toString() == u"二区"_qs ? 0 : 1;
  EXPECT_EQ(t.rows[two][1].toLongLong(), 2);
  EXPECT_EQ(at(t, two, u"总应收金额"), Money::fromText(u"3001"));
  EXPECT_EQ(at(t, two, u"已收费用"), Money::fromText(u"7"));
  // No 2025 items exist, so nothing is owed even though 7 was paid.
  EXPECT_EQ(at(t, two, u"总欠费金额"), Money());
}

// Runs every TEST_P of the suite once for each database engine.
HC_ON_BOTH_ENGINES(RegionSummaryTest);

}  // namespace
}  // namespace hc
