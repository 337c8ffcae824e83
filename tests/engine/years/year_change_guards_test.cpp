/*
 * Checks the guards around archiving, creating and deleting a charge year. Prepaid balances are
 * offset against the new year's items and given back when the year is deleted. Every refusal and
 * every failed statement must leave the database and the session as they were. A process killed at
 * any statement of a year creation must leave the change wholly undone or wholly done. Refusal and
 * failure cases are tables of prepare and act functions, checked against test::everything()
 * snapshots taken just before the act.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/transaction.h"
#include "support/crashing_child.h"
#include "year_change_fixture.h"

namespace hc {
namespace {

using test::raw;
using Kind = YearChangeOutcome::Kind;

// Empty; it gives the parameterised tests below their own fixture name for HC_ON_BOTH_ENGINES.
class YearChangeGuardsTest : public test::YearChangeTest {};

TEST_P(YearChangeGuardsTest, PrepaidBalancesPayDownTheNewYearsItemsAndComeBackWhenTheYearIsDeleted) {
  s.kaihufei = s.tinggongfei = u"是"_qs;
  s.kaihufei_guding = test::m("200");
  addCustomer(u"多"_qs);     // 2500 > 2000: the item goes, 500 left
  addCustomer(u"等"_qs);     // 2000 = 2000: the item goes, nothing left
  addCustomer(u"少"_qs);     // 500 < 2000: the item drops to 1500
  addCustomer(u"无项目"_qs, {{u"当前状态"_qs, u"撤网户"_qs}});  // nothing to pay down: the balance stays
  addCustomer(u"零余额"_qs);
  addCustomer(u"停供"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("300")}});  // no heating item: its first item
  const QMap<QString, const char*> prepaid{{u"多"_qs, "2500"}, {u"等"_qs, "2000"}, {u"少"_qs, "500"},
                                           {u"无项目"_qs, "300"}, {u"零余额"_qs, "0"}, {u"停供"_qs, "100"},
                                           {u"新户"_qs, "2100"}};
  for (auto it = prepaid.begin(); it != prepaid.end(); ++it) addPrepaid(it.key(), it.value());
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  // The heating fee is offset before the opening fee, even though written first: 2100 covers the heating fee only.
  addCustomer(u"新户"_qs, {{u"新开户"_qs, u"是"_qs}});
  ASSERT_TRUE(createChargeYear(db(), request(u"2026"_qs, true), s).done());

  // Expected items, owing flag and balance left. For 新户, 2100 − 2000 = 100 stays as balance and
  // the opening fee stays at 200/200. For 停供, 300 − 100 = 200. 零余额 keeps its full 2000 item.
  const QList<std::tuple<QString, QStringList, QString, QString>> expected{
      {u"多"_qs, {}, u"否"_qs, u"500.00"_qs},
      {u"等"_qs, {}, u"否"_qs, u"0.00"_qs},
      {u"少"_qs, {u"供暖年费 1500.00/2000.00"_qs}, u"是"_qs, u"0.00"_qs},
      {u"无项目"_qs, {}, u"否"_qs, u"300.00"_qs},
      {u"零余额"_qs, {u"供暖年费 2000.00/2000.00"_qs}, u"是"_qs, u"0.00"_qs},
      {u"停供"_qs, {u"停供费 200.00/300.00"_qs}, u"是"_qs, u"0.00"_qs},
      {u"新户"_qs, {u"开户费 200.00/200.00"_qs}, u"是"_qs, u"100.00"_qs},
  };
  for (const auto& [address, itemsOfYear, flag, left] : expected) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_EQ(items(address), itemsOfYear);
    EXPECT_EQ(owing(address), flag);
    EXPECT_EQ(balance(address), left);
  }

  // Deleting the year gives every balance back what the offset took.
  db().exec(u"delete from 预收剩余表 where 联系地址='等'"_qs);  // removed meanwhile: comes back with its amount
  ASSERT_TRUE(deleteChargeYear(db(), u"2026"_qs, s).done());
  // Every address, including 等 whose row was deleted, must read its original prepaid amount again.
  for (auto it = prepaid.begin(); it != prepaid.end(); ++it)
    EXPECT_EQ(balance(it.key()), test::m(it.value()).toFixed(2)) << it.key().toStdString();
  EXPECT_EQ(db().scalar(u"select count(*) from 预收冲减记录"_qs).toInt(), 0);
}

TEST_P(YearChangeGuardsTest, WithoutTheOffsetBalancesStayUntouched) {
  addCustomer(u"甲"_qs);
  addPrepaid(u"甲"_qs, "500");
  changeYear(false);
  EXPECT_EQ(items(u"甲"_qs), QStringList{u"供暖年费 2000.00/2000.00"_qs});
  EXPECT_EQ(balance(u"甲"_qs), u"500.00"_qs);
}

TEST_P(YearChangeGuardsTest, RefusalsWriteNothingAndLeaveTheSession) {
  struct Case {
    const char* what;
    std::function<void(YearChangeGuardsTest&)> prepare;
    std::function<YearChangeOutcome(YearChangeGuardsTest&)> act;
    QString message;
  };
  // Builders that bind an operation and its label into a case's act.
  const auto archive = [](const QString& label) {
    return [label](YearChangeGuardsTest& t) { return archiveCurrentYear(t.db(), label, t.s); };
  };
  const auto create = [](const QString& label) {
    return [label](YearChangeGuardsTest& t) { return createChargeYear(t.db(), t.request(label), t.s); };
  };
  const auto remove = [](const QString& label) {
    return [label](YearChangeGuardsTest& t) { return deleteChargeYear(t.db(), label, t.s); };
  };
  const auto nothing = [](YearChangeGuardsTest&) {};
  // A 历史客户资料 row for 2025 counts as 2025 already archived. Archiving twice is then refused, and
  // create gets past the unsaved check to its own label and date checks.
  const auto archived = [](YearChangeGuardsTest& t) {
    t.db().exec(u"insert into 历史客户资料 (联系地址,年度) values ('甲','2025')"_qs);
  };
  // In the last case the database holds 2024 while the session still holds 2025, and delete must
  // refuse by the database's year.
  const QList<Case> cases{
      {"empty label", nothing, archive(u""_qs), u"请输入收费年度"_qs},
      {"two digits", nothing, archive(u"25"_qs), u"收费年度必须是四位数字的年份，例如 2025"_qs},
      {"pasted text", nothing, archive(u"2025'"_qs), u"收费年度必须是四位数字的年份，例如 2025"_qs},
      {"archive twice", archived, archive(u"2025"_qs), u"2025年度的数据已经保存过，不能重复保存"_qs},
      {"create bad label", archived, create(u"二〇二六"_qs), u"收费年度必须是四位数字的年份，例如 2025"_qs},
      {"create bad date",
       archived,
       [](YearChangeGuardsTest& t) {
         // 2026-02-30 has the right shape but is not a calendar date.
         NewYearRequest r = t.request();
         r.deadline = u"2026-02-30"_qs;
         return createChargeYear(t.db(), r, t.s);
       },
       u"交费截止日期不是有效的日期"_qs},
      {"create existing", archived, create(u"2025"_qs), u"该年度已经存在，不能创建为新年度"_qs},
      {"create unsaved", nothing, create(u"2026"_qs), u"2025年度数据未保存，不能创建新年度"_qs},
      {"delete other label", nothing, remove(u"2024"_qs), u"2024不是当前收费年度，只能删除当前收费年度"_qs},
      {"delete paid", [](YearChangeGuardsTest& t) { t.addPayment(u"2025"_qs); }, remove(u"2025"_qs),
       u"2025已经收费，不能删除"_qs},
      {"delete after another workstation moved the year",
       [](YearChangeGuardsTest& t) { t.db().exec(u"update 当前收费年度 set 当前收费年度='2024'"_qs); }, remove(u"2025"_qs),
       u"2025不是当前收费年度，只能删除当前收费年度"_qs},
  };
  addCustomer(u"甲"_qs);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transaction scope(db());  // each case starts from the same company
    c.prepare(*this);
    // Taken after prepare, so only what act writes is compared.
    const QStringList before = test::everything(db());
    const YearChangeOutcome out = c.act(*this);
    EXPECT_EQ(out.kind, Kind::Refused);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(test::everything(db()), before);
    EXPECT_EQ(s.dangqian_niandu, u"2025"_qs);
  }
}

TEST_P(YearChangeGuardsTest, PreconditionsSayWhatTheOperationWouldRefuse) {
  addCustomer(u"甲"_qs);
  EXPECT_EQ(newYearPrecondition(db(), s), u"2025年度数据未保存，不能创建新年度"_qs);
  EXPECT_EQ(yearDeletePrecondition(db(), s), QString());
  addPayment(u"2025"_qs);
  EXPECT_EQ(yearDeletePrecondition(db(), s), u"2025已经收费，不能删除"_qs);
  // Archiving clears the current year, which turns both answers around.
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  EXPECT_EQ(newYearPrecondition(db(), s), QString());
  EXPECT_EQ(yearDeletePrecondition(db(), s), u"没有当前收费年度，不能删除"_qs);
  db().exec(u"delete from 客户资料"_qs);
  s.dangqian_niandu = u"2024"_qs;  // no customers: nothing to lose
  EXPECT_EQ(newYearPrecondition(db(), s), QString());
}

// A statement that fails part-way through each operation: the database and the session stay as they were.
void refuseWrites(Database& db, const QString& table, const QString& event) {
  if (db.engine() == DbEngine::SQLite) {
    db.exec(u"create trigger 拒绝 before %1 on %2 begin select raise(abort, '拒绝写入'); end"_qs.arg(event, table));
  } else {
    db.exec(u"create or replace function 拒绝() returns trigger language plpgsql as $$ begin raise exception '拒绝写入'; end $$"_qs);
    db.exec(u"create trigger 拒绝 before %1 on %2 for each row execute function 拒绝()"_qs.arg(event, table));
  }
}

TEST_P(YearChangeGuardsTest, AnErrorPartWayLeavesDatabaseAndSessionAsBefore) {
  s.kaihufei = s.tinggongfei = s.zhanyongfei = u"是"_qs;
  addCustomer(u"甲"_qs);
  addCustomer(u"乙"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("10")}});
  addPrepaid(u"甲"_qs, "100");
  struct Case {
    const char* what;
    QString table, event, prefix;
    std::function<YearChangeOutcome(YearChangeGuardsTest&)> act;
  };
  // Each case makes one statement of its operation fail: an update of 客户资料 during the archive, the
  // delete of the 收费年度 row, or the offset's update of 预收剩余表, which runs because 甲 has a prepaid
  // 100.
  const QList<Case> cases{
      {"archive: the last update", u"客户资料"_qs, u"update"_qs, u"旧年度保存失败："_qs,
       [](YearChangeGuardsTest& t) { return archiveCurrentYear(t.db(), u"2025"_qs, t.s); }},
      {"delete: the year row", u"收费年度"_qs, u"delete"_qs, u"删除失败："_qs,
       [](YearChangeGuardsTest& t) { return deleteChargeYear(t.db(), u"2025"_qs, t.s); }},
      {"create: the prepaid balances", u"预收剩余表"_qs, u"update"_qs, u"创建失败："_qs,
       [](YearChangeGuardsTest& t) { return createChargeYear(t.db(), t.request(u"2026"_qs, true), t.s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refuseWrites(db(), c.table, c.event);
    // The create case comes last. Clearing the current year in both the database and the session
    // lets creation proceed without archiving 2025, and nothing undoes this clearing afterwards.
    if (c.prefix == u"创建失败：") {  // a company without a current year
      db().exec(u"delete from 当前收费年度"_qs);
      s.dangqian_niandu.clear();
    }
    // Taken after that clearing, so the check is that the failed act left the cleared state as it
    // found it.
    const QString yearBefore = s.dangqian_niandu;
    const QStringList before = test::everything(db());
    const YearChangeOutcome out = c.act(*this);
    EXPECT_EQ(out.kind, Kind::Failed);
    EXPECT_TRUE(out.message.startsWith(c.prefix)) << out.message.toStdString();
    EXPECT_TRUE(out.message.contains(u"拒绝写入"_qs)) << out.message.toStdString();
    EXPECT_EQ(test::everything(db()), before);
    EXPECT_EQ(s.dangqian_niandu, yearBefore);
    // PostgreSQL names triggers per table, so its drop needs ON table; SQLite's does not.
    db().exec(u"drop trigger 拒绝%1"_qs.arg(engine() == DbEngine::PostgreSQL ? u" on "_qs + c.table : QString()));
  }
}

TEST_P(YearChangeGuardsTest, ACrashAtAnyStatementLeavesTheYearChangeWhollyBeforeOrAfter) {
  s.kaihufei = s.tinggongfei = s.zhanyongfei = u"是"_qs;
  addCustomer(u"甲"_qs);
  addCustomer(u"乙"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("10")}});
  addCustomer(u"丙"_qs, {{u"当前状态"_qs, u"占用"_qs}, {u"应收占网费"_qs, raw("10")}});
  addPrepaid(u"甲"_qs, "100");
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  addCustomer(u"新户"_qs, {{u"新开户"_qs, u"是"_qs}});
  const QStringList before = test::everything(db());

  // n is the statement at which the child process is made to die; n grows until a child's run
  // leaves the year change in the database.
  int crashesBefore = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "the year change never finished";
    const int code = test::runInCrashingChild(testDatabase(), n, [&](Database& child) {
      // A copy, so the child's creation does not write into the fixture's session s.
      Session mine = s;
      return createChargeYear(child, request(u"2026"_qs, true), mine).done();
    });
    // The child either finishes (0) or dies at its statement with Database::kFaultExitCode; any
    // other exit fails the test.
    ASSERT_TRUE(code == 0 || code == Database::kFaultExitCode) << "statement " << n << " exit " << code;
    auto reopened = testDatabase().connect();
    if (engine() == DbEngine::SQLite) {
      EXPECT_EQ(reopened->scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs) << "statement " << n;
    }
    const QStringList now = test::everything(*reopened);
    reopened.reset();
    // An unchanged database means the child must have crashed, since a completed run changes it.
    if (now == before) {
      ASSERT_NE(code, 0) << "statement " << n;
      ++crashesBefore;
      continue;
    }
    // Not before: then the whole year change is there.
    EXPECT_EQ(items(u"甲"_qs), QStringList{u"供暖年费 1900.00/2000.00"_qs});
    EXPECT_EQ(items(u"乙"_qs), QStringList{u"停供费 10.00/10.00"_qs});
    EXPECT_EQ(items(u"丙"_qs), QStringList{u"占网费 10.00/10.00"_qs});
    EXPECT_EQ(items(u"新户"_qs), QStringList{u"供暖年费 2000.00/2000.00"_qs});
    EXPECT_EQ(balance(u"甲"_qs), u"0.00"_qs);
    EXPECT_EQ(db().scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString(), u"2026"_qs);
    // More than ten crash points left nothing behind, and every statement before the one that
    // completed was tried in turn.
    EXPECT_GT(crashesBefore, 10);
    break;
  }
}

HC_ON_BOTH_ENGINES(YearChangeGuardsTest);

}  // namespace
}  // namespace hc
