#include "engine/admin/maintenance_password.h"

#include <gtest/gtest.h>

#include "engine/access/password_hash.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class MaintenancePasswordTest : public SchemaTest {
 protected:
  ResultTable stored() { return db().select(u"select 设置值 from 系统设置"_qs); }
};

TEST_P(MaintenancePasswordTest, DefaultUntilChangedAndOnlyEverStoredHashed) {
  EXPECT_FALSE(verifyMaintenancePassword(db(), u"123456"_qs));
  EXPECT_FALSE(verifyMaintenancePassword(db(), QString()));
  EXPECT_TRUE(verifyMaintenancePassword(db(), u"450618"_qs));
  ResultTable rows = stored();
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_TRUE(isPasswordHash(rows.rows[0][0].toString()));

  EXPECT_FALSE(setMaintenancePassword(db(), QString()).isEmpty());
  EXPECT_TRUE(setMaintenancePassword(db(), u"新密码'7"_qs).isEmpty());
  // Another workstation reads the same setting.
  auto other = testDatabase().connect();
  EXPECT_TRUE(verifyMaintenancePassword(*other, u"新密码'7"_qs));
  EXPECT_FALSE(verifyMaintenancePassword(*other, u"450618"_qs));
  rows = stored();
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_TRUE(isPasswordHash(rows.rows[0][0].toString()));
  EXPECT_FALSE(rows.rows[0][0].toString().contains(u"新密码"_qs));
}

TEST_P(MaintenancePasswordTest, AnEmptiedSettingFallsBackToTheDefault) {
  db().exec(u"insert into 系统设置 (设置名称, 设置值) values ('数据处理密码', '')"_qs);
  EXPECT_FALSE(verifyMaintenancePassword(db(), QString()));
  EXPECT_TRUE(verifyMaintenancePassword(db(), u"450618"_qs));
  EXPECT_EQ(db().scalar(u"select count(*) from 系统设置"_qs).toInt(), 1);
}

HC_ON_BOTH_ENGINES(MaintenancePasswordTest);

}  // namespace
}  // namespace hc::test
