/*
 * Tests the maintenance password kept in 系统设置. verifyMaintenancePassword checks typed text against
 * the stored value, and maintenancePasswordIsDefault reports whether the default still applies.
 * changeMaintenancePassword returns an empty string on success or the refusal text. The fixture
 * reads the stored setting rows and can add an operator whose right4 string decides the 权限管理
 * right. HC_ON_BOTH_ENGINES runs each test on both database engines.
 */
#include "engine/admin/maintenance_password.h"

#include <gtest/gtest.h>

#include "engine/access/password_hash.h"
#include "engine/core/run_log.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// The password a freshly installed schema accepts. The tests require it to be stored as a hash,
// never as this text.
const QString kDefault = u"450618"_qs;
// A replacement password with a single quote and non-ASCII text, so storing and logging it also
// exercise quoting and encoding.
const QString kNew = u"新密码'789"_qs;

class MaintenancePasswordTest : public SchemaTest {
 protected:
  ResultTable stored() { return db().select(u"select 设置值 from 系统设置"_qs); }
  QString change(const QString& user, const QString& old, const QString& typed, const QString& again) {
    return changeMaintenancePassword(db(), user, old, typed, again);
  }
  // Inserts 小李 with the given right4 string, bound as a parameter. The refusal cases use him as a
  // known operator who lacks the right.
  void addClerk(const QString& rights4) {
    db().exec(u"insert into 登陆 (用户, 密码, 权限, right4) values ('小李', 'x', '总部', :r)"_qs, {{u"r"_qs, rights4}});
  }
};

TEST_P(MaintenancePasswordTest, TheDefaultHoldsUntilAnAdministratorChangesItAndIsRefusedAfterwards) {
  EXPECT_FALSE(verifyMaintenancePassword(db(), u"123456"_qs));
  EXPECT_FALSE(verifyMaintenancePassword(db(), QString()));
  EXPECT_TRUE(verifyMaintenancePassword(db(), kDefault));
  EXPECT_TRUE(maintenancePasswordIsDefault(db()));
  ResultTable rows = stored();
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_TRUE(isPasswordHash(rows.rows[0][0].toString()));

  // An empty refusal string is how a successful change is reported.
  EXPECT_TRUE(change(u"admin"_qs, kDefault, kNew, kNew).isEmpty());
  // Another workstation reads the same setting.
  auto other = testDatabase().connect();
  // Reading through a second connection proves the change is committed in the database, not held
  // in this connection.
  EXPECT_TRUE(verifyMaintenancePassword(*other, kNew));
  EXPECT_FALSE(verifyMaintenancePassword(*other, kDefault));
  EXPECT_FALSE(maintenancePasswordIsDefault(*other));
  rows = stored();
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_TRUE(isPasswordHash(rows.rows[0][0].toString()));
  // The stored hash must not contain the plain new password.
  EXPECT_FALSE(rows.rows[0][0].toString().contains(u"新密码"_qs));
  const ResultTable log = runLogRows(db());
  // A successful change writes exactly one run-log row.
  ASSERT_EQ(log.rowCount(), 1);
  EXPECT_EQ(log.rows[0][1].toString(), u"修改维护密码"_qs);
  // The log row's remark column keeps no trace of the new password either.
  EXPECT_FALSE(log.rows[0][3].toString().contains(u"新密码"_qs));
}

TEST_P(MaintenancePasswordTest, RefusedChangesLeaveThePasswordAsItWas) {
  addClerk(u"10"_qs);  // 权限管理 (position 2 of right4) denied
  struct Case {
    QString user, old, typed, again, refusal;
  } cases[] = {
      {u"admin"_qs, kDefault, QString(), QString(), u"新密码不能为空！"_qs},
      {u"admin"_qs, kDefault, kNew, kNew + u"x"_qs, u"两次输入的新密码不一致！"_qs},
      {u"admin"_qs, kDefault, u"12345"_qs, u"12345"_qs, u"新密码至少要6位！"_qs},
      {u"admin"_qs, kDefault, kDefault, kDefault, u"新密码不能是程序的默认密码！"_qs},
      {u"admin"_qs, u"450619"_qs, kNew, kNew, u"原维护密码错误！"_qs},
      {u"小李"_qs, kDefault, kNew, kNew, u"您没有权限管理的权限，不能修改维护密码！"_qs},
      {u"无此人"_qs, kDefault, kNew, kNew, u"您没有权限管理的权限，不能修改维护密码！"_qs},
  };
  // After every refusal the default must still be in force. An unknown user gets the same refusal
  // as an operator without the right.
  for (const Case& c : cases) {
    EXPECT_EQ(change(c.user, c.old, c.typed, c.again), c.refusal) << c.user.toStdString();
    EXPECT_TRUE(maintenancePasswordIsDefault(db()));
  }
  // Refused changes write no run-log row at all.
  EXPECT_EQ(runLogRows(db()).rowCount(), 0);
}

TEST_P(MaintenancePasswordTest, AnEmptiedSettingFallsBackToTheDefault) {
  // An empty stored value counts as no password set. The default works, an empty typed password
  // does not, and no second row is added.
  db().exec(u"insert into 系统设置 (设置名称, 设置值) values ('数据处理密码', '')"_qs);
  EXPECT_FALSE(verifyMaintenancePassword(db(), QString()));
  EXPECT_TRUE(verifyMaintenancePassword(db(), kDefault));
  EXPECT_EQ(db().scalar(u"select count(*) from 系统设置"_qs).toInt(), 1);
}

HC_ON_BOTH_ENGINES(MaintenancePasswordTest);

}  // namespace
}  // namespace hc::test
