/*
 * Tests changeCustomerAddress, which moves every row keyed by an old address to a new address
 * across all addressKeyedTables and logs the move in 运行日志. Set-up seeds a household to move and a
 * neighbour that must stay put. snapshot records every keyed row plus the run log. The refusal and
 * failure tests compare snapshots taken before and after, to show that a refused or failed change
 * leaves every table and the log as they were.
 */
#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "engine/customers/address_change.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// 幸福1 has a row in every keyed table (two in each but the unique ones);
// 幸福2 has one in every table too and must never move.
class AddressChangeTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    // Seeding needs a working schema, so set-up stops after a fatal failure or a skip.
    if (HasFatalFailure() || IsSkipped()) return;
    actAsAdministrator();
    for (const QString& table : addressKeyedTables()) {
      // These three tables are seeded with one row per address, and every other table gets two 幸福1
      // rows to show that all matching rows move.
      const bool unique = table == u"客户资料"_qs || table == u"预收剩余表"_qs || table == u"查询码"_qs;
      for (const QString& a : unique ? QStringList{u"幸福1"_qs, u"幸福2"_qs}
                                     : QStringList{u"幸福1"_qs, u"幸福1"_qs, u"幸福2"_qs})
        db().exec(u"insert into "_qs + table + u" (联系地址) values (:a)"_qs, {{u"a"_qs, a}});
    }
  }

  // "table:address" of every keyed row, plus the run-log entries.
  QStringList snapshot() {
    QStringList out;
    for (const QString& table : addressKeyedTables())
      for (const QVariantList& r : db().select(u"select 联系地址 from "_qs + table + u" order by 联系地址"_qs).rows)
        out.append(table + u':' + r.at(0).toString());
    // The log is included so that a refusal or rollback that still wrote a log entry would show in
    // the comparison.
    for (const QVariantList& r : db().select(u"select 行为,备注 from 运行日志"_qs).rows)
      out.append(r.at(0).toString() + u' ' + r.at(1).toString());
    return out;
  }

  int rowsOf(const QString& table, const QString& address) {
    return db().scalar(u"select count(*) from "_qs + table + u" where 联系地址=:a"_qs, {{u"a"_qs, address}}).toInt();
  }
};

TEST_P(AddressChangeTest, MovesEveryRowOfEveryTableAndLeavesOthersAlone) {
  // The spaces around the new address are trimmed: both the moved rows and the log note use 和平9.
  const AddressChangeOutcome out = changeCustomerAddress(db(), u"幸福1"_qs, u" 和平9 "_qs, session());
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  for (const QString& table : addressKeyedTables()) {
    SCOPED_TRACE(table.toStdString());
    const int expected = (table == u"客户资料"_qs || table == u"预收剩余表"_qs || table == u"查询码"_qs) ? 1 : 2;
    EXPECT_EQ(rowsOf(table, u"和平9"_qs), expected);
    EXPECT_EQ(rowsOf(table, u"幸福1"_qs), 0);
    EXPECT_EQ(rowsOf(table, u"幸福2"_qs), 1);
  }
  EXPECT_EQ(db().scalar(u"select 备注 from 运行日志 where 行为='地址变更'"_qs).toString(), u"从：幸福1改成：和平9"_qs);
}

TEST_P(AddressChangeTest, RefusalsWriteNothing) {
  // An address carrying only archived or balance rows still belongs to another household.
  db().exec(u"insert into 历史客户资料 (联系地址,年度) values ('旧户','2020')"_qs);
  db().exec(u"insert into 预收剩余表 (联系地址) values ('余额户')"_qs);
  const QStringList before = snapshot();
  const struct {
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"幸福1", "  ", "请输入修改后地址"},
      {"幸福1", "幸福1", "修改后地址与原客户地址相同"},
      {"幸福1", "幸福2", "修改后的地址在客户资料里已经存在了"},
      {"幸福1", "旧户", "修改后的地址在历史客户资料里已有记录，不能把两户的数据合在一起"},
      {"幸福1", "余额户", "修改后的地址在预收剩余表里已有记录，不能把两户的数据合在一起"},
      {"不存在", "和平9", "原客户地址在客户资料里已经不存在了（可能已被其他工作站修改或删除）"},
  };
  // None of the cases writes anything, so they run one after another against the same seeded rows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const AddressChangeOutcome out =
        changeCustomerAddress(db(), QString::fromUtf8(c.from), QString::fromUtf8(c.to), session());
    EXPECT_EQ(out.kind, AddressChangeOutcome::Kind::Refused);
    EXPECT_EQ(out.message, QString::fromUtf8(c.message));
  }
  // An equal snapshot means no row moved and no log entry was written.
  EXPECT_EQ(snapshot(), before);
}

TEST_P(AddressChangeTest, AFailureOnTheLastTableRollsBackEveryTable) {
  // SQLite raises the error inside the trigger body, while PostgreSQL needs a plpgsql function for
  // the trigger to call.
  if (engine() == DbEngine::SQLite) {
    db().exec(u"create trigger 拒绝改址 before update on 客户资料 begin select raise(abort, '拒绝改址'); end"_qs);
  } else {
    db().exec(u"create function 拒绝改址() returns trigger language plpgsql as $$ begin raise exception '拒绝改址'; end $$"_qs);
    db().exec(u"create trigger 拒绝改址 before update on 客户资料 for each row execute function 拒绝改址()"_qs);
  }
  const QStringList before = snapshot();
  const AddressChangeOutcome out = changeCustomerAddress(db(), u"幸福1"_qs, u"和平9"_qs, session());
  EXPECT_EQ(out.kind, AddressChangeOutcome::Kind::Failed);
  // The failure message puts the database's own error text after the fixed prefix.
  EXPECT_TRUE(out.message.startsWith(u"地址变更失败："_qs));
  EXPECT_TRUE(out.message.contains(u"拒绝改址"_qs)) << out.message.toStdString();
  // Rows already moved in other tables must also come back, so the whole snapshot is compared.
  EXPECT_EQ(snapshot(), before);
}

}  // namespace

HC_ON_BOTH_ENGINES(AddressChangeTest);

}  // namespace hc
