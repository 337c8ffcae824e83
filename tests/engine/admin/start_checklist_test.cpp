#include "engine/admin/start_checklist.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class StartChecklistTest : public test::SchemaTest {
 protected:
  QList<bool> done() {
    QList<bool> out;
    for (const StartStepState& s : readStartChecklist(db()).steps) out.append(s.done);
    return out;
  }
};

TEST_P(StartChecklistTest, EachStepIsDoneByItsOwnData) {
  // A new company: only the administrator. Each step's rows tick that step and no other.
  EXPECT_EQ(done(), (QList<bool>{false, false, false, false, false, false}));
  EXPECT_TRUE(readStartChecklist(db()).shown());

  struct Case {
    const char16_t* sql;
    QList<bool> expected;
  };
  const QList<Case> cases{
      // A station alone is not yet an area a customer can live in.
      {u"insert into 区域 (区域) values ('一区')", {false, false, false, false, false, false}},
      {u"insert into 小区信息 (供热站, 小区名称) values ('一区', '幸福小区')", {true, false, false, false, false, false}},
      {u"insert into 客户类型 (客户类型, 热费标准) values ('居民', 228000)", {true, true, false, false, false, false}},
      {u"insert into 客户资料 (联系地址) values ('幸福小区1号楼101')", {true, true, true, false, false, false}},
      {u"update 当前收费年度 set 当前收费年度='2026'", {true, true, true, true, false, false}},
      // Items of the current year are no earlier arrears.
      {u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values ('幸福小区1号楼101', '2026', '供暖年费', 1)",
       {true, true, true, true, false, false}},
      {u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values ('幸福小区1号楼101', '2024', '其他', 1)",
       {true, true, true, true, true, false}},
      {u"insert into 登陆 (用户, 密码, 权限) values ('收费员', 'x', '总部')", {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    db().exec(QString::fromUtf16(c.sql));
    EXPECT_EQ(done(), c.expected) << QString::fromUtf16(c.sql).toStdString();
  }
  EXPECT_FALSE(readStartChecklist(db()).shown());

  // The historic entry's archived row counts as well as an imported item.
  db().exec(u"delete from 欠费明细表 where 交费年度='2024'"_qs);
  EXPECT_FALSE(done()[int(StartStep::EarlierArrears)]);
  db().exec(u"insert into 历史客户资料 (联系地址, 年度) values ('幸福小区1号楼101', '2025')"_qs);
  EXPECT_TRUE(done()[int(StartStep::EarlierArrears)]);
}

TEST_P(StartChecklistTest, ADismissalHidesItForEveryWorkstationAndOnlyOnce) {
  EXPECT_FALSE(readStartChecklist(db()).dismissed);
  dismissStartChecklist(db());
  dismissStartChecklist(db());  // a second workstation closing it too
  const StartChecklist state = readStartChecklist(db());
  EXPECT_TRUE(state.dismissed);
  EXPECT_FALSE(state.shown());
  EXPECT_FALSE(state.allDone());
}

HC_ON_BOTH_ENGINES(StartChecklistTest);

}  // namespace
}  // namespace hc
