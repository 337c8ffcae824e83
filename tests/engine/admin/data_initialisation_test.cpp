/*
 * Tests initialiseData, which empties the tables of the chosen groups (customers, areas, business)
 * and logs one 数据初始化 row. The business group also resets every remaining customer to not owing and
 * clears the session's current year. fill() brings every main table to a known state with rows,
 * and counts() snapshots each main table's row count. Comparing snapshots before and after a call
 * shows that only the groups' own tables changed. The other tests check that an empty choice
 * changes nothing and that a delete failing on the last business table leaves every count, flag
 * and the session year as before.
 */
#include "engine/admin/data_initialisation.h"

#include <gtest/gtest.h>

#include <QMap>

#include "engine/core/schema.h"
#include "engine/core/session.h"
#include "platform/db/db_error.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

class DataInitialisationTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
  }

  // The small company with a row in every table an initialisation may empty
  // and in the ones it must never touch.
  void fill() {
    // Clears every main table except 版本号, 登陆, 收费其他设置 and 滞纳金公式, so each fill starts from the same
    // state while the operator and settings rows are kept.
    for (const TableDef& t : schemaTables())
      if (t.location == SchemaLocation::Main && t.name != u"版本号"_qs && t.name != u"登陆"_qs &&
          t.name != u"收费其他设置"_qs && t.name != u"滞纳金公式"_qs)
        db().exec(u"delete from "_qs + t.name);
    db().exec(u"insert into 当前收费年度 (当前收费年度) values ('2026')"_qs);
    fillSmallCompany(db());
    // Marks every customer owing, so the reset done by the business group is visible.
    db().exec(u"update 客户资料 set 是否欠费='是'"_qs);
    const QStringList rows{
        u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 费用金额, 欠费金额) values ('一区1', '2026', '供暖年费', 10000, 10000)"_qs,
        u"insert into 面积变更记录 (联系地址, 变更年度) values ('一区1', '2026')"_qs,
        u"insert into 预收剩余表 (联系地址, 剩余金额) values ('一区1', 5000)"_qs,
        u"insert into 优惠设置 (客户类型, 优惠比率, 截止日期) values ('居民', 500, '2026-11-30')"_qs,
        u"insert into 预收冲减记录 (联系地址, 交费年度, 项目编号, 冲减金额) values ('一区1', '2026', 1, 100)"_qs,
        u"insert into 欠费调整记录 (联系地址, 交费年度, 费用名称, 调整金额) values ('一区1', '2026', '供暖年费', 100)"_qs,
        u"insert into 新年度前客户资料 (年度, Id, 已缴费用) values ('2026', 1, 100)"_qs,
        u"insert into 每日结账记录 (结账日期) values ('2026-11-02')"_qs,
        u"insert into 流水号计数 (计数名称, 已用流水号) values ('交费明细表', 7)"_qs,
        u"insert into 滞纳金计提记录 (欠费编号, 计提基数, 计提后欠费, 计提后滞纳金) values (1, 10000, 10050, 50)"_qs,
        u"insert into 结清欠费记录 (联系地址, 交费年度, 费用名称, 流水号2) values ('一区1', '2026', '物业费', 0)"_qs,
        u"insert into 收费临时表 (联系地址, 操作人, 已生成) values ('一区1', 'admin', 1)"_qs,
        u"insert into 欠费临时表 (联系地址, 欠费年度, 操作人, 已生成) values ('一区1', '2025', 'admin', 1)"_qs,
        u"insert into 优惠减免临时表 (联系地址, 减免年度, 操作人) values ('一区1', '2026', 'admin')"_qs,
        u"insert into 历史客户导入临时表 (联系地址, 年度, 操作人) values ('一区1', '2024', 'admin')"_qs,
        u"insert into 客户导入临时表 (联系地址, 操作人) values ('新户1', 'admin')"_qs,
        u"insert into 查询码 (联系地址, 摘要) values ('幸福小区 1号楼-1单元-101', 'pbkdf2-sha256$1$AA$AA')"_qs,
        u"insert into 客户类型 (客户类型, 热费标准) values ('居民', 250000)"_qs,
        u"insert into 短信帐户 (用户名, 网关) values ('sms', '一号')"_qs,
        u"insert into fasongneirong (neirong, shouji) values ('请交费', '13900000000')"_qs,
        u"insert into 系统设置 (设置名称, 设置值) values ('某设置', '值')"_qs,
        u"insert into 运行日志 (用户名, 行为) values ('admin', '登录')"_qs,
        u"insert into 供热标准 (供热标准) values (250000)"_qs,
    };
    for (const QString& sql : rows) db().exec(sql);
    // The session's year is set, so a test can see whether initialisation clears it.
    session().dangqian_niandu = u"2026"_qs;
  }

  QMap<QString, qint64> counts() {
    QMap<QString, qint64> out;
    for (const TableDef& t : schemaTables())
      if (t.location == SchemaLocation::Main)
        out.insert(t.name, db().scalar(u"select count(*) from "_qs + t.name).toLongLong());
    return out;
  }
  qint64 largestCustomerId() { return db().scalar(u"select max(Id) from 客户资料"_qs).toLongLong(); }
};

TEST_P(DataInitialisationTest, EmptiesTheChosenGroupsAndNothingElse) {
  // A choice's fields are customers, areas and business, in that order.
  struct Case {
    const char* what;
    InitialisationChoice choice;
  } cases[] = {
      {"customers", {true, false, false}},
      {"areas", {false, true, false}},
      {"business", {false, false, true}},
      {"all three", {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refills each time because the previous case emptied tables.
    fill();
    const QMap<QString, qint64> before = counts();
    ASSERT_GT(before.value(u"客户资料"_qs), 1);
    const qint64 largestId = largestCustomerId();

    initialiseData(db(), c.choice, session());

    // The expected tables come from the group lists the code under test exports.
    QStringList emptied;
    if (c.choice.customers) emptied += customerDataTables();
    if (c.choice.areas) emptied += areaDataTables();
    if (c.choice.business) emptied += businessDataTables();
    const QMap<QString, qint64> after = counts();
    for (auto it = before.begin(); it != before.end(); ++it) {
      if (emptied.contains(it.key())) {
        // An emptied table must have had rows before, or its emptying would prove nothing.
        EXPECT_GT(it.value(), 0) << it.key().toStdString() << " had no row to empty";
        EXPECT_EQ(after.value(it.key()), 0) << it.key().toStdString();
      } else if (it.key() == u"运行日志"_qs) {
        // The run log gains exactly the one row of the initialisation.
        EXPECT_EQ(after.value(it.key()), it.value() + 1);
      } else {
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
      }
    }
    EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='数据初始化' and 用户名='admin'"_qs).toInt(), 1);

    if (c.choice.business) {
      EXPECT_TRUE(session().dangqian_niandu.isEmpty());
      if (!c.choice.customers) {
        EXPECT_EQ(db().scalar(u"select count(*) from 客户资料 where 是否欠费<>'否' or 是否欠费 is null"_qs).toInt(), 0);
      }
    } else {
      EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);
      if (!c.choice.customers) {
        EXPECT_GT(db().scalar(u"select count(*) from 客户资料 where 是否欠费='是'"_qs).toInt(), 0) << "still owing";
      }
    }
    if (c.choice.customers) {
      // Standalone numbers new customers from 1 again; a server catalogue keeps counting.
      db().exec(u"insert into 客户资料 (联系地址) values ('新户')"_qs);
      // On SQLite a new customer's Id starts again at 1. On the other engine it continues above
      // the largest Id seen before.
      if (engine() == DbEngine::SQLite)
        EXPECT_EQ(largestCustomerId(), 1);
      else
        EXPECT_GT(largestCustomerId(), largestId);
    }
    // Removes this case's log row, so the next case's count of such rows starts from none.
    db().exec(u"delete from 运行日志 where 行为='数据初始化'"_qs);
  }
}

TEST_P(DataInitialisationTest, NothingChosenChangesNothing) {
  fill();
  const QMap<QString, qint64> before = counts();
  initialiseData(db(), {}, session());
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);
}

TEST_P(DataInitialisationTest, AFailureHalfWayChangesNothing) {
  fill();
  // The last business table refuses its delete.
  if (engine() == DbEngine::SQLite) {
    // Makes every delete of 历史客户导入临时表 fail: RAISE(ABORT) on SQLite, and a plpgsql trigger function
    // on the other engine.
    db().exec(u"CREATE TRIGGER 拒绝删除 BEFORE DELETE ON 历史客户导入临时表 BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"_qs);
  } else {
    db().exec(u"CREATE FUNCTION 拒绝删除() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION '磁盘已满'; END $$ LANGUAGE plpgsql"_qs);
    db().exec(u"CREATE TRIGGER 拒绝删除 BEFORE DELETE ON 历史客户导入临时表 FOR EACH ROW EXECUTE FUNCTION 拒绝删除()"_qs);
  }
  // The failing table must be the last business table, so every earlier delete has already run
  // when the error comes.
  ASSERT_EQ(businessDataTables().last(), u"历史客户导入临时表"_qs);
  const QMap<QString, qint64> before = counts();
  const qint64 owing = db().scalar(u"select count(*) from 客户资料 where 是否欠费='是'"_qs).toLongLong();

  // The DbError reaches the caller, and every count, owing flag and the session year stay as they
  // were.
  EXPECT_THROW(initialiseData(db(), {true, true, true}, session()), DbError);
  EXPECT_EQ(counts(), before);
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料 where 是否欠费='是'"_qs).toLongLong(), owing);
  EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);
}

HC_ON_BOTH_ENGINES(DataInitialisationTest);

}  // namespace
}  // namespace hc::test
