// The shipped upgrade that lets the district summary sum payments from an index.
#include <gtest/gtest.h>

#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Extends the shared schema fixture with a lookup of index names, so the test can check which
// indexes the upgrade leaves behind.
class PaymentIndexUpgradeTest : public SchemaTest {
 protected:
  bool hasIndex(const QString& name) {
    // SQLite lists its indexes in sqlite_master and PostgreSQL in pg_indexes; both queries bind
    // the same :n parameter.
    const QString sql = engine() == DbEngine::SQLite
                            ? u"select count(*) from sqlite_master where type='index' and name=:n"_qs
                            : u"select count(*) from pg_indexes where indexname=:n"_qs;
    return db().scalar(sql, {{u"n"_qs, name}}).toLongLong() > 0;
  }
};

TEST_P(PaymentIndexUpgradeTest, TheYearAndDistrictIndexGainsTheAmount) {
  // As the schema was before.
  db().exec(u"drop index 交费明细表_年度区域金额"_qs);
  // Putting back the three-column index without the amount gives the upgrade the older schema to
  // work on.
  db().exec(u"create index 交费明细表_年度区域 on 交费明细表 (交费年度, 客户地区, 小区名称)"_qs);
  ConnectionSettings shipped;
  shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
  shipped.readOnly = true;
  // The shipped database is opened read-only as the second argument. No step may fail, the amount
  // index must exist and the old index must be gone.
  EXPECT_EQ(upgradeMainDatabase(db(), *Database::open(shipped)).failed, 0);
  EXPECT_TRUE(hasIndex(u"交费明细表_年度区域金额"_qs));
  EXPECT_FALSE(hasIndex(u"交费明细表_年度区域"_qs));
}

HC_ON_BOTH_ENGINES(PaymentIndexUpgradeTest);

}  // namespace
}  // namespace hc::test
