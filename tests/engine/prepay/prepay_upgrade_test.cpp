// The shipped upgrade that makes prepaid balances one row per address and lets
// the discount staging table mark applied rows, run on a database from before it.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class PrepayUpgradeTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // As the tables were: a plain index on the balances, no mark on the staged rows.
    db().exec(u"drop index 预收剩余表_地址"_qs);
    db().exec(u"create index 预收剩余表_地址 on 预收剩余表 (联系地址)"_qs);
    db().exec(u"drop table 优惠减免临时表"_qs);
    db().exec(u"create table 优惠减免临时表 (客户姓名 varchar(50), 优惠比例 bigint, 优惠金额 bigint, 减免金额 bigint, "
              "减免年度 varchar(10), 联系地址 varchar(255), 操作人 varchar(50), EXCEL编号 integer)"_qs);
  }

  UpgradeResult upgrade() {
    ConnectionSettings shipped;
    shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
    shipped.readOnly = true;
    return upgradeMainDatabase(db(), *Database::open(shipped));
  }
};

TEST_P(PrepayUpgradeTest, DuplicateBalancesAreSummedAndStagedRowsKeptUnapplied) {
  db().exec(u"insert into 预收剩余表 (联系地址, 客户姓名, 剩余金额) values ('甲', '张三', 10000000), ('乙', '李四', 20000), "
            "('甲', '张三', 5000000), ('甲', '张三', 1)"_qs);
  db().exec(u"insert into 优惠减免临时表 (联系地址, 操作人, 优惠金额, EXCEL编号) values ('甲', '录入员', 600000, 2)"_qs);

  EXPECT_EQ(upgrade().failed, 0);

  const ResultTable balances = db().select(u"select 联系地址, 剩余金额 from 预收剩余表 order by 联系地址"_qs);
  ASSERT_EQ(balances.rowCount(), 2);
  EXPECT_EQ(balances.rows[0][0].toString() + u'=' + balances.rows[0][1].toString(), u"乙=20000"_qs);
  EXPECT_EQ(balances.rows[1][0].toString() + u'=' + balances.rows[1][1].toString(), u"甲=15000001"_qs);
  try {
    db().exec(u"insert into 预收剩余表 (联系地址, 剩余金额) values ('乙', 1)"_qs);
    ADD_FAILURE() << "a second balance row was stored";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.isUniqueViolation()) << e.nativeCode().toStdString();
  }
  const ResultTable staged = db().select(u"select 联系地址, 优惠金额, 已生成 from 优惠减免临时表"_qs);
  ASSERT_EQ(staged.rowCount(), 1);
  EXPECT_EQ(staged.rows[0][1].toLongLong(), 600000);
  EXPECT_EQ(staged.rows[0][2].toInt(), 0);
}

HC_ON_BOTH_ENGINES(PrepayUpgradeTest);

}  // namespace
}  // namespace hc::test
