// The shipped upgrade that brings the maintenance-password setting and the
// indexes of the verification sums to an older database.
#include <gtest/gtest.h>

#include "engine/admin/maintenance_password.h"
#include "engine/core/schema_upgrade.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class VerificationUpgradeTest : public SchemaTest {
 protected:
  bool hasIndex(const QString& name) {
    const QString sql = engine() == DbEngine::SQLite
                            ? u"select count(*) from sqlite_master where type='index' and name=:n"_qs
                            : u"select count(*) from pg_indexes where indexname=:n"_qs;
    return db().scalar(sql, {{u"n"_qs, name}}).toLongLong() > 0;
  }
};

TEST_P(VerificationUpgradeTest, AnOlderDatabaseGainsTheSettingsTableAndThePaymentSumIndex) {
  // As the schema was before.
  db().exec(u"drop table 系统设置"_qs);
  db().exec(u"drop index 交费明细表_年度地址金额"_qs);
  ConnectionSettings shipped;
  shipped.file = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR) + u"/buding.db"_qs;
  shipped.readOnly = true;
  EXPECT_EQ(upgradeMainDatabase(db(), *Database::open(shipped)).failed, 0);

  EXPECT_TRUE(hasIndex(u"欠费明细表_年度费用"_qs));
  EXPECT_TRUE(hasIndex(u"交费明细表_年度地址金额"_qs));
  EXPECT_TRUE(verifyMaintenancePassword(db(), u"450618"_qs));
  EXPECT_TRUE(changeMaintenancePassword(db(), u"admin"_qs, u"450618"_qs, u"新密码123"_qs, u"新密码123"_qs).isEmpty());
  EXPECT_EQ(db().scalar(u"select count(*) from 系统设置"_qs).toInt(), 1);  // one row per name
}

HC_ON_BOTH_ENGINES(VerificationUpgradeTest);

}  // namespace
}  // namespace hc::test
