/*
 * Tests operator management: adding, editing and deleting operators, and writing one category's
 * ticks into an operator's rights. Each call returns an empty string on success and a message on
 * refusal. Throughout, the rule is kept that at least one operator holds 权限管理 and that a session
 * whose operator lacks it changes nothing. table() captures all of 登陆 so that a refusal can be
 * shown to write nothing. Two tests run a second connection through OtherWorkstation and wait
 * until it blocks, showing that concurrent administrators can neither remove the last manager nor
 * store one name twice.
 */
#include "engine/access/operators.h"

#include <gtest/gtest.h>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"
#include "support/other_workstation.h"

namespace hc {
namespace {

// Throws std::invalid_argument when no category has that name, so a mismatch fails loudly.
const RightCategory& category(const QString& name) {
  for (const RightCategory& c : rightCategories())
    if (c.name == name) return c;
  throw std::invalid_argument("no such right category");
}
const RightCategory& systemCategory() { return category(u"系统设置"_qs); }

// The 系统设置 ticks: 修改密码, 权限管理, 系统设置.
const QList<bool> kWithoutRightsManagement{true, false, true};
const QList<bool> kWithRightsManagement{true, true, true};

class OperatorsTest : public test::SchemaTest {
 protected:
  // Stops early if the base setup was skipped or failed. Otherwise it adds 张三 with scope 总部 as the
  // administrator.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    ASSERT_EQ(addOperator(db(), u"张三"_qs, u"abc"_qs, u"abc"_qs, u"总部"_qs, session()), QString());
  }

  // The fourth rights string is expected to mirror the 系统设置 ticks, e.g. {true, false, true} gives
  // "101".
  QString right4(const QString& user) { return findOperator(db(), user).value().rights[3]; }

  // Every row of 登陆, passwords included.
  QStringList table() {
    QStringList rows;
    // Rows are ordered by id and joined with '|', so any changed cell, password included, changes
    // the list.
    for (const QVariantList& r : db().select(u"select * from 登陆 order by id"_qs).rows) {
      QStringList cells;
      for (const QVariant& v : r) cells.append(v.toString());
      rows.append(cells.join(u'|'));
    }
    return rows;
  }
};

TEST_P(OperatorsTest, TheLastRightsManagerKeepsTheRightAndOthersCannotManage) {
  EXPECT_EQ(writeRights(db(), u"张三"_qs, systemCategory(), kWithoutRightsManagement, session()), QString());
  EXPECT_EQ(right4(u"张三"_qs), u"101"_qs);

  // admin is now the only one with 权限管理.
  const QStringList before = table();
  // admin is the last holder of 权限管理, so removing it is refused with a message naming the right.
  const QString untick = writeRights(db(), u"admin"_qs, systemCategory(), kWithoutRightsManagement, session());
  EXPECT_TRUE(untick.contains(u"权限管理"_qs)) << untick.toStdString();
  // 张三 manages nothing, whatever a session of his says.
  Session zhang = session();
  zhang.yonghuming = u"张三"_qs;
  // Preset to true to show that a refusal sets it back to false.
  bool deleted = true;
  EXPECT_EQ(deleteOperator(db(), u"admin"_qs, zhang, &deleted), u"操作员 张三 没有“权限管理”的权限"_qs);
  EXPECT_FALSE(deleted);
  EXPECT_FALSE(writeRights(db(), u"张三"_qs, systemCategory(), kWithRightsManagement, zhang).isEmpty());
  EXPECT_FALSE(addOperator(db(), u"王五"_qs, u"x"_qs, u"x"_qs, u"总部"_qs, zhang).isEmpty());
  EXPECT_EQ(table(), before);

  // Other positions of the column and other columns stay free to change.
  EXPECT_EQ(writeRights(db(), u"admin"_qs, systemCategory(), {false, true, false}, session()), QString());
  EXPECT_EQ(writeRights(db(), u"admin"_qs, category(u"帮助"_qs), {false, false}, session()), QString());

  // With a second manager the first may go; then the second is the last.
  EXPECT_EQ(writeRights(db(), u"张三"_qs, systemCategory(), kWithRightsManagement, session()), QString());
  EXPECT_EQ(writeRights(db(), u"admin"_qs, systemCategory(), kWithoutRightsManagement, session()), QString());
  // Now 张三 is the last manager and may not drop the right himself, so his string stays "111".
  EXPECT_FALSE(writeRights(db(), u"张三"_qs, systemCategory(), kWithoutRightsManagement, zhang).isEmpty());
  EXPECT_EQ(right4(u"张三"_qs), u"111"_qs);
}

TEST_P(OperatorsTest, TwoAdministratorsCannotEachTakeTheOthersRight) {
  // admin and 张三 both manage rights; each takes it from the other at once.
  Transaction first(db());
  ASSERT_EQ(writeRights(db(), u"张三"_qs, systemCategory(), kWithoutRightsManagement, session()), QString());
  test::OtherWorkstation second(testDatabase(), [](Database& other) {
    Session zhang;
    zhang.yonghuming = u"张三"_qs;
    return writeRights(other, u"admin"_qs, systemCategory(), kWithoutRightsManagement, zhang);
  });
  // Blocks until the other connection is waiting, so the commit lands while its write is pending.
  test::waitUntilAConnectionWaits(testDatabase());
  first.commit();
  // Once the commit lands, admin is the last manager, so the second writer is refused and admin
  // keeps all twenty positions.
  EXPECT_TRUE(second.result().contains(u"权限管理"_qs));
  EXPECT_EQ(right4(u"admin"_qs), QString(20, u'1'));
}

TEST_P(OperatorsTest, EditingWritesNameScopeAndPasswordTogetherOrNothing) {
  db().exec(u"insert into 区域 (区域) values ('一区')"_qs);
  const qint64 id = findOperator(db(), u"张三"_qs).value().id;
  // Gives 张三 "110", which the edit must leave as it is.
  ASSERT_EQ(writeRights(db(), u"张三"_qs, systemCategory(), {true, true, false}, session()), QString());

  const QStringList before = table();
  // A taken name and an unknown id are both refused, and 登陆 is compared whole afterwards.
  EXPECT_EQ(editOperator(db(), id, u"admin"_qs, u"new"_qs, u"new"_qs, u"一区"_qs, session()), u"此用户名已经存在！！"_qs);
  EXPECT_EQ(editOperator(db(), id + 100, u"李四"_qs, u"new"_qs, u"new"_qs, u"一区"_qs, session()), u"该操作员已不存在"_qs);
  EXPECT_EQ(table(), before);

  EXPECT_EQ(editOperator(db(), id, u"李四"_qs, u"new"_qs, u"new"_qs, u"一区"_qs, session()), QString());
  const OperatorRow row = findOperatorById(db(), id).value();
  EXPECT_EQ(row.name, u"李四"_qs);
  EXPECT_EQ(row.scope, u"一区"_qs);
  EXPECT_EQ(row.rights[3], u"110"_qs);  // rights are not the dialog's
  // The edit replaced the password: the new one matches and the old one no longer does.
  EXPECT_TRUE(checkCredentials(db(), u"李四"_qs, u"new"_qs).has_value());
  EXPECT_FALSE(checkCredentials(db(), u"李四"_qs, u"abc"_qs).has_value());
}

TEST_P(OperatorsTest, TwoWorkstationsAddingOneNameKeepOneOperator) {
  Transaction first(db());
  ASSERT_EQ(addOperator(db(), u"李四"_qs, u"one"_qs, u"one"_qs, u"总部"_qs, session()), QString());
  // The lambda captures a copy of the administrator session for use on the other connection.
  test::OtherWorkstation second(testDatabase(), [admin = session()](Database& other) {
    return addOperator(other, u"李四"_qs, u"two"_qs, u"two"_qs, u"总部"_qs, admin);
  });
  test::waitUntilAConnectionWaits(testDatabase());
  first.commit();
  EXPECT_EQ(second.result(), u"此用户名已经存在！！"_qs);
  EXPECT_EQ(db().scalar(u"select count(*) from 登陆 where 用户='李四'"_qs).toInt(), 1);
  EXPECT_TRUE(checkCredentials(db(), u"李四"_qs, u"one"_qs).has_value());

  // The index itself refuses a second row, whoever writes it.
  try {
    db().exec(u"insert into 登陆 (用户) values ('李四')"_qs);
    ADD_FAILURE() << "a second 李四 was stored";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.isUniqueViolation()) << e.nativeCode().toStdString() << " " << e.message().toStdString();
  }
}

HC_ON_BOTH_ENGINES(OperatorsTest);

}  // namespace
}  // namespace hc
