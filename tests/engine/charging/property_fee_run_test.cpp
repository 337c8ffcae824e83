/*
 * Tests generatePropertyFees, which writes one 物业费 item of the given year for each customer with a
 * nonzero 物业费总额, whether in use or not. It flags those customers as owing on the current row, or
 * on that year's archived row when the year is not the current one. A year that already has
 * property-fee items, or only property-fee payments, is refused. The fixture seeds customers by
 * SQL in an administrator's session whose current year is kCurrent, and reads the items back as
 * text sorted by address and year.
 */
#include "engine/charging/property_fee_run.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "platform/money/money.h"
#include "support/fixtures.h"

namespace hc {
namespace {

QVariant raw(const char* text) { return QVariant::fromValue(Money::fromText(QString::fromUtf8(text)).raw()); }

const QString kCurrent = u"2025"_qs;

class PropertyFeeRunTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kCurrent);
    // The run is given an administrator's session whose current year is kCurrent.
    actAsAdministrator();
    session().dangqian_niandu = kCurrent;
  }

  // Every customer starts with 物业费已收 50, 物业费减免 10, flag 否 and area 80, so each change the run
  // makes shows.
  void addCustomer(const QString& address, const QString& status, const char* total, const char* unitPrice = "1.5") {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,供热面积,物业费单价,物业费总额,物业费已收,物业费减免,是否欠费,"
              "客户地区,小区名称,客户类型) values (:a,'张三',:s,:area,:p,:t,:got,:cut,'否','一站','幸福小区','居民')"_qs,
              {{u"a"_qs, address}, {u"s"_qs, status}, {u"area"_qs, raw("80")}, {u"p"_qs, raw(unitPrice)},
               {u"t"_qs, raw(total)}, {u"got"_qs, raw("50")}, {u"cut"_qs, raw("10")}});
  }
  // "address year name fee arrears standard" of every property-fee item.
  QStringList propertyItems() {
    QStringList out;
    for (const QVariantList& r :
         db().select(u"select 联系地址,交费年度,费用名称,费用金额,欠费金额,供热标准 from 欠费明细表 "
                     "where 费用名称='物业费' order by 联系地址,交费年度"_qs)
             .rows) {
      QStringList cells;
      for (int c = 0; c < r.size(); ++c)
        cells.append(c < 3 ? r[c].toString() : Money::fromRaw(r[c].toLongLong()).toFixed(2));
      out.append(cells.join(u' '));
    }
    return out;
  }
  QString flag(const QString& address) {
    return db().scalar(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toString();
  }
};

TEST_P(PropertyFeeRunTest, WritesYearAndNameInTheItemsFlagsOnlyThoseChargedAndRefusesASecondRun) {
  addCustomer(u"甲"_qs, u"使用"_qs, "120");
  addCustomer(u"乙"_qs, u"停供"_qs, "96", "1.2");  // not in use, but charged: owes the property fee
  addCustomer(u"丙"_qs, u"使用"_qs, "0");         // no property fee: not flagged
  // An item stored without a year is none of this run's business.
  db().exec(u"insert into 欠费明细表 (联系地址,费用名称,欠费金额) values ('丙','开户费',5)"_qs);

  // Two items, for 甲 and 乙: fee and arrears both equal 物业费总额, and the unit price lands in 供热标准
  // (1.50 and 1.20).
  const PropertyFeeRun first = generatePropertyFees(db(), kCurrent, session());
  EXPECT_TRUE(first.refusal.isEmpty());
  EXPECT_EQ(first.items, 2);
  const QStringList expected{u"乙 2025 物业费 96.00 96.00 1.20"_qs, u"甲 2025 物业费 120.00 120.00 1.50"_qs};
  EXPECT_EQ(propertyItems(), expected);
  EXPECT_EQ(flag(u"甲"_qs), u"是"_qs);
  EXPECT_EQ(flag(u"乙"_qs), u"是"_qs);
  EXPECT_EQ(flag(u"丙"_qs), u"否"_qs);
  // The yearless 开户费 item keeps its null year.
  EXPECT_TRUE(db().scalar(u"select 交费年度 from 欠费明细表 where 费用名称='开户费'"_qs).isNull());
  // What was collected stays; the reduction starts again.
  const ResultTable totals = db().select(u"select distinct 物业费已收,物业费减免 from 客户资料"_qs);
  ASSERT_EQ(totals.rowCount(), 1);
  EXPECT_EQ(totals.rows[0].value(0).toLongLong(), raw("50").toLongLong());
  EXPECT_EQ(totals.rows[0].value(1).toLongLong(), 0);

  // A second run for the same year is refused and adds no item.
  const PropertyFeeRun second = generatePropertyFees(db(), kCurrent, session());
  EXPECT_EQ(second.refusal, u"2025年度物业费已经生成，不能重复生成"_qs);
  EXPECT_EQ(propertyItems(), expected);
}

TEST_P(PropertyFeeRunTest, AYearWhosePropertyFeesWereAllPaidIsRefusedToo) {
  addCustomer(u"甲"_qs, u"使用"_qs, "120");
  // There is no item of the year, only a paid 物业费 row of it, and that alone is enough to refuse
  // the run.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2) values ('甲',:y,'物业费',:x,1)"_qs,
            {{u"y"_qs, kCurrent}, {u"x"_qs, raw("120")}});
  EXPECT_FALSE(generatePropertyFees(db(), kCurrent, session()).refusal.isEmpty());
  EXPECT_TRUE(propertyItems().isEmpty());
}

TEST_P(PropertyFeeRunTest, AnotherYearFlagsThatYearsArchivedRowNotTheCurrentOne) {
  addCustomer(u"甲"_qs, u"使用"_qs, "120");
  db().exec(u"insert into 历史客户资料 (联系地址,年度,是否欠费) values ('甲','2024','否'),('甲','2023','否')"_qs);

  // Running for 2024 writes a 2024 item and marks only the 2024 archived row 是; the current row
  // and the 2023 row stay 否.
  EXPECT_TRUE(generatePropertyFees(db(), u"2024"_qs, session()).refusal.isEmpty());
  EXPECT_EQ(propertyItems(), QStringList{u"甲 2024 物业费 120.00 120.00 1.50"_qs});
  EXPECT_EQ(flag(u"甲"_qs), u"否"_qs);
  EXPECT_EQ(db().select(u"select 年度,是否欠费 from 历史客户资料 order by 年度"_qs).rows,
            (QList<QVariantList>{{u"2023"_qs, u"否"_qs}, {u"2024"_qs, u"是"_qs}}));
}

HC_ON_BOTH_ENGINES(PropertyFeeRunTest);

}  // namespace
}  // namespace hc
