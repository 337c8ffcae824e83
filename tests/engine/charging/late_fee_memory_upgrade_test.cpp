// The shipped upgrade that lets the late fees remember what they left on an item.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class LateFeeMemoryUpgradeTest : public SchemaTest {};

TEST_P(LateFeeMemoryUpgradeTest, ADatabaseWithoutTheTablesGainsThemAndASecondRunChangesNothing) {
  db().exec(u"drop table 滞纳金计提记录"_qs);
  db().exec(u"drop table 结清欠费记录"_qs);

  ConnectionSettings shipped;
  shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
  shipped.readOnly = true;
  const std::unique_ptr<Database> commands = Database::open(shipped);
  EXPECT_EQ(upgradeMainDatabase(db(), *commands).failed, 0);
  ASSERT_TRUE(db().tableExists(u"滞纳金计提记录"_qs));
  ASSERT_TRUE(db().tableExists(u"结清欠费记录"_qs));

  // One row per item and per customer, year and fee name.
  db().exec(u"insert into 滞纳金计提记录 (欠费编号,计提基数,计提后欠费,计提后滞纳金) values (7,10000000,9950000,50000)"_qs);
  EXPECT_ANY_THROW(db().exec(u"insert into 滞纳金计提记录 (欠费编号) values (7)"_qs));
  db().exec(u"insert into 结清欠费记录 (联系地址,交费年度,费用名称,流水号2) values ('户1','2025','供暖年费',3)"_qs);
  EXPECT_ANY_THROW(db().exec(u"insert into 结清欠费记录 (联系地址,交费年度,费用名称) values ('户1','2025','供暖年费')"_qs));

  // Run again from before it, the statements find the tables there and keep their rows.
  db().exec(u"delete from 版本号"_qs);
  db().exec(u"insert into 版本号 (版本号) values ('17')"_qs);
  EXPECT_EQ(upgradeMainDatabase(db(), *commands).failed, 0);
  EXPECT_EQ(db().scalar(u"select count(*) from 滞纳金计提记录"_qs).toInt(), 1);
  EXPECT_EQ(db().scalar(u"select count(*) from 结清欠费记录"_qs).toInt(), 1);
}

HC_ON_BOTH_ENGINES(LateFeeMemoryUpgradeTest);

}  // namespace
}  // namespace hc::test
