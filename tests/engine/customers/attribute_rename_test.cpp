/*
 * Tests renameCustomerAttribute against the small company fixture. Each rename test takes a sorted
 * text snapshot of 客户资料, 历史客户资料 and 单元信息 before the call, predicts the outcome with renamedIn, and
 * compares it with a fresh snapshot afterwards. The refusal and failure tests instead expect the
 * snapshot to be unchanged. SetUp must have run fillSmallCompany and actAsAdministrator before a
 * test touches session(). The station test also checks 区域, 小区信息, 交费明细表, 登陆 and the session's own
 * quanxian.
 */
#include <gtest/gtest.h>


#include "engine/core/session.h"
#include "engine/customers/attribute_rename.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// The customer columns a rename may touch, in this order in every snapshot row.
const QStringList kColumns{u"客户地区"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"单元"_qs, u"房间号"_qs};

class AttributeRenameTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops early when the base SetUp skipped or failed, so no fixture data is written into a
    // database that is not ready.
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
  }

  // "table|address|station|district|building|unit|room" of every current and archived
  // customer, and the rows of the unit table, sorted.
  QStringList snapshot() {
    // Customer rows come out as "table|address|地区|小区|楼|单元|房间". Neither query orders its rows, and
    // the sort at the end makes the comparison independent of select order.
    QStringList out;
    for (const QString& table : {u"客户资料"_qs, u"历史客户资料"_qs})
      for (const QVariantList& r :
           db().select(u"select 联系地址,%1 from %2"_qs.arg(kColumns.join(u','), table)).rows) {
        QStringList fields{table};
        for (const QVariant& v : r) fields.append(v.toString());
        out.append(fields.join(u'|'));
      }
    for (const QVariantList& r : db().select(u"select 供热站,小区名称,大楼名称,单元名称 from 单元信息"_qs).rows)
      out.append(u"单元信息|"_qs + r.value(0).toString() + u'|' + r.value(1).toString() + u'|' +
                 r.value(2).toString() + u'|' + r.value(3).toString());
    out.sort();
    return out;
  }

  // The customer rows of `before` with `from` replaced by `to` in one column.
  static QStringList renamedIn(QStringList before, const QString& column, const QString& from, const QString& to) {
    // Field 0 is the table name and field 1 is 联系地址, so the column at kColumns index i sits at
    // field 2+i. For example, 单元 (index 3) is field 5.
    const int field = 2 + int(kColumns.indexOf(column));
    for (QString& row : before) {
      // Rows of the unit table are left as they are. The station test rewrites those rows itself.
      if (row.startsWith(u"单元信息|"_qs)) continue;
      QStringList fields = row.split(u'|');
      // Only an exact match is replaced, so renaming "1单元" leaves "11单元" untouched.
      if (fields[field] == from) fields[field] = to;
      row = fields.join(u'|');
    }
    // Sorts again because a renamed row can move within the sorted list.
    before.sort();
    return before;
  }
};

TEST_P(AttributeRenameTest, RenamesTheValueInEveryDistrictOfBothTablesAndNothingElse) {
  const struct {
    CustomerAttribute attribute;
    QString column, from, to;
    int rows;  // current + archived
  } cases[] = {
      // 1单元 exists in three districts and two stations.
      {CustomerAttribute::Unit, u"单元"_qs, u"1单元"_qs, u"一单元"_qs, 14},
      {CustomerAttribute::Building, u"大楼名称"_qs, u"1号楼"_qs, u"一号楼"_qs, 20},
      {CustomerAttribute::Room, u"房间号"_qs, u"101"_qs, u"一零一"_qs, 10},
  };
  // The cases share one database and run in sequence. Each case predicts from a fresh snapshot, so
  // an earlier rename is already part of the state the next case starts from.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column.toStdString());
    const QStringList expected = renamedIn(snapshot(), c.column, c.from, c.to);
    const AttributeRenameOutcome out =
        renameCustomerAttribute(db(), c.attribute, u" "_qs + c.from, c.to + u" "_qs, session());
    ASSERT_TRUE(out.done()) << out.message.toStdString();
    EXPECT_EQ(out.rows, c.rows);
    // Addresses, the other columns and the unit table stay as they were.
    EXPECT_EQ(snapshot(), expected);
  }
}

TEST_P(AttributeRenameTest, AStationIsRenamedAsTheAreaSettingsRenameIt) {
  // Adds a login whose 权限 is the station, points every payment row at it and makes the session act
  // under it. This lets the test see the rename reach 登陆, 交费明细表 and the session.
  db().exec(u"insert into 登陆 (用户, 权限) values ('一区收费员', '一区')"_qs);
  db().exec(u"update 交费明细表 set 客户地区='一区'"_qs);
  session().quanxian = u"一区"_qs;
  const QStringList expected = renamedIn(snapshot(), u"客户地区"_qs, u"一区"_qs, u"东区"_qs);

  const AttributeRenameOutcome out =
      renameCustomerAttribute(db(), CustomerAttribute::Station, u"一区"_qs, u"东区"_qs, session());
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(out.rows, 24);
  // Unlike the attribute renames above, a station rename also rewrites each 单元信息 row that begins
  // with the old station.
  QStringList units = expected;  // the unit table names its station too
  for (QString& row : units)
    if (row.startsWith(u"单元信息|一区|"_qs)) row.replace(u"单元信息|一区|"_qs, u"单元信息|东区|"_qs);
  units.sort();
  EXPECT_EQ(snapshot(), units);
  // Exactly one 区域 row and both districts in 小区信息 end up under the new name.
  EXPECT_EQ(db().scalar(u"select count(*) from 区域 where 区域='东区'"_qs).toInt(), 1);
  EXPECT_EQ(db().scalar(u"select count(*) from 小区信息 where 供热站='东区'"_qs).toInt(), 2);
  EXPECT_EQ(db().scalar(u"select 客户地区 from 交费明细表"_qs).toString(), u"东区"_qs);
  EXPECT_EQ(db().scalar(u"select 权限 from 登陆 where 用户='一区收费员'"_qs).toString(), u"东区"_qs);
  EXPECT_EQ(session().quanxian, u"东区"_qs);
}

// The final snapshot check comes after every case, so it shows that no refusal wrote anything. The
// Room case differs only by a leading space and is refused as the same name, so names are compared
// after trimming. The last case is refused because the target station 二区 already exists.
TEST_P(AttributeRenameTest, RefusalsWriteNothing) {
  session().quanxian = u"一区"_qs;
  const QStringList before = snapshot();
  const struct {
    CustomerAttribute attribute;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {CustomerAttribute::Unit, " ", "三单元", "请输入原单元名称"},
      {CustomerAttribute::Building, "1号楼", "  ", "请输入修改后的大楼名称"},
      {CustomerAttribute::Room, "101", " 101", "修改后名称与原房间名称相同"},
      {CustomerAttribute::Unit, "9单元", "九单元", "没有找到单元名称为“9单元”的客户"},
      {CustomerAttribute::Station, "三区", "四区", "没有找到名为“三区”的供热站"},
      {CustomerAttribute::Station, "一区", "二区", "已有重复的区域设置！！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const AttributeRenameOutcome out = renameCustomerAttribute(db(), c.attribute, QString::fromUtf8(c.from),
                                                               QString::fromUtf8(c.to), session());
    EXPECT_EQ(out.kind, AttributeRenameOutcome::Kind::Refused);
    EXPECT_EQ(out.message, QString::fromUtf8(c.message));
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(session().quanxian, u"一区"_qs);
}

// A trigger makes every update of 历史客户资料 fail. SQLite raises the abort inside the trigger, while
// PostgreSQL needs a plpgsql function plus a row trigger. Because the current customers were
// already written when the archive fails, an unchanged snapshot shows that those earlier writes
// were rolled back.
TEST_P(AttributeRenameTest, AFailureInTheArchiveLeavesTheCurrentCustomersAsBefore) {
  // The archive is written after the current customers.
  if (engine() == DbEngine::SQLite) {
    db().exec(u"create trigger 拒绝改名 before update on 历史客户资料 begin select raise(abort, '拒绝改名'); end"_qs);
  } else {
    db().exec(u"create function 拒绝改名() returns trigger language plpgsql as $$ begin raise exception '拒绝改名'; end $$"_qs);
    db().exec(u"create trigger 拒绝改名 before update on 历史客户资料 for each row execute function 拒绝改名()"_qs);
  }
  const QStringList before = snapshot();
  const AttributeRenameOutcome out =
      renameCustomerAttribute(db(), CustomerAttribute::Unit, u"1单元"_qs, u"一单元"_qs, session());
  EXPECT_EQ(out.kind, AttributeRenameOutcome::Kind::Failed);
  // The message carries the failure prefix followed by the trigger's own text.
  EXPECT_TRUE(out.message.startsWith(u"修改失败："_qs)) << out.message.toStdString();
  EXPECT_TRUE(out.message.contains(u"拒绝改名"_qs)) << out.message.toStdString();
  EXPECT_EQ(snapshot(), before);
  // A depth of zero shows the failed transaction was closed rather than left open.
  EXPECT_EQ(db().transactionDepth(), 0);
}

}  // namespace

HC_ON_BOTH_ENGINES(AttributeRenameTest);

}  // namespace hc::test
