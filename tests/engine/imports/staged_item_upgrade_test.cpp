// The shipped upgrade that lets a staged payment row keep the item it pays.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Uses the schema fixture as it is; each test puts the table back into its old shape itself.
class StagedItemUpgradeTest : public SchemaTest {};

TEST_P(StagedItemUpgradeTest, PendingRowsKeepTheirCellsAndGainTheItemColumns) {
  // As the table was before, with a row staged but not applied.
  if (engine() == DbEngine::SQLite) {
    // On SQLite the whole table is recreated in its earlier shape, without 欠费编号 and 累计.
    db().exec(u"drop table 收费临时表"_qs);
    db().exec(u"create table 收费临时表 (客户姓名 VARCHAR(50), 交费金额 BIGINT, 交费日期 VARCHAR(10), 客户地区 VARCHAR(50), "
              "收费备注 VARCHAR(255), 费用名称 VARCHAR(50), 操作员 VARCHAR(50), 发票号 VARCHAR(50), 联系地址 VARCHAR(255), "
              "操作人 VARCHAR(50), excel编号 INTEGER, 小区名称 VARCHAR(50), 大楼名称 VARCHAR(50), 客户类型 VARCHAR(50), "
              "读取错误 VARCHAR(255), 已生成 SMALLINT DEFAULT 0)"_qs);
  } else {
    // On the other engine the index is dropped first, then the two columns are dropped from the
    // existing table.
    db().exec(u"drop index 收费临时表_行"_qs);
    db().exec(u"alter table 收费临时表 drop column 欠费编号, drop column 累计"_qs);
  }
  // A pending row (已生成 0) whose cells must come through the upgrade.
  db().exec(u"insert into 收费临时表 (联系地址,费用名称,交费金额,操作人,excel编号,已生成) "
            "values ('幸福小区1-101','供暖年费',1000000,'张',2,0)"_qs);

  // The bundled buding.db is opened read-only and passed as the second database to
  // upgradeMainDatabase, and no step may fail.
  ConnectionSettings shipped;
  shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
  shipped.readOnly = true;
  EXPECT_EQ(upgradeMainDatabase(db(), *Database::open(shipped)).failed, 0);

  // The same single row is expected, with its address, amount, row number and pending flag
  // unchanged, and the new 欠费编号 column null.
  const ResultTable rows = db().select(u"select 联系地址,交费金额,excel编号,已生成,欠费编号,累计 from 收费临时表"_qs);
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_EQ(rows.rows[0][0].toString(), u"幸福小区1-101"_qs);
  EXPECT_EQ(rows.rows[0][1].toLongLong(), 1000000);
  EXPECT_EQ(rows.rows[0][2].toInt(), 2);
  EXPECT_EQ(rows.rows[0][3].toInt(), 0);
  EXPECT_TRUE(rows.rows[0][4].isNull());
}

HC_ON_BOTH_ENGINES(StagedItemUpgradeTest);

}  // namespace
}  // namespace hc::test
