/*
 * Tests xie_rizhi and runLogRows against a hand-made 运行日志 table on both engines. A written row
 * carries the session's yonghuming, the action, a 19-character timestamp and an optional remark. A
 * day range selects whole days in time order.
 */
#include "engine/core/run_log.h"

#include <gtest/gtest.h>

#include "engine/core/schema_install.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "support/test_database.h"

namespace hc {
namespace {

class RunLogTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Only the four columns that the log writes and reads are created, without the full schema
    // install.
    db().exec(u"create table 运行日志 (用户名 varchar(50), 行为 varchar(50), 操作时间 varchar(19), 备注 varchar(500))"_qs);
  }
  void row(const QString& time, const QString& action) {
    db().exec(u"insert into 运行日志 (用户名,行为,操作时间) values ('u', :行为, :t)"_qs,
              {{u"行为"_qs, action}, {u"t"_qs, time}});
  }
};

TEST_P(RunLogTest, WritesTheSessionOperatorWithAndWithoutRemark) {
  session().yonghuming = u"张会计"_qs;
  xie_rizhi(db(), u"登录"_qs);
  xie_rizhi(db(), u"地址变更"_qs, u"从：甲改成：乙"_qs);
  const ResultTable t = runLogRows(db());
  ASSERT_EQ(t.rowCount(), 2);
  EXPECT_EQ(t.rows[0][0].toString(), u"张会计"_qs);
  EXPECT_TRUE(t.rows[0][3].isNull() || t.rows[0][3].toString().isEmpty());
  EXPECT_EQ(t.rows[1][3].toString(), u"从：甲改成：乙"_qs);
  EXPECT_EQ(t.rows[1][2].toString().size(), 19);  // yyyy-mm-dd hh:mm:ss
  session().yonghuming.clear();
}

TEST_P(RunLogTest, ADayRangeCoversTheWholeLastDayInTimeOrder) {
  row(u"2026-12-12 23:59:59"_qs, u"晚"_qs);
  row(u"2026-12-12 00:00:00"_qs, u"早"_qs);
  row(u"2026-12-11 23:59:59"_qs, u"前一天"_qs);
  // Rows one second outside either end must be left out, so the end day counts up to 23:59:59 and
  // no further.
  row(u"2026-12-13 00:00:00"_qs, u"后一天"_qs);
  const ResultTable t = runLogRows(db(), QDate(2026, 12, 12), QDate(2026, 12, 12));
  ASSERT_EQ(t.rowCount(), 2);
  // The later row was inserted first but comes back second, so the rows are ordered by time, not
  // by insertion.
  EXPECT_EQ(t.rows[0][1].toString(), u"早"_qs);
  EXPECT_EQ(t.rows[1][1].toString(), u"晚"_qs);
  // Without a range every row is returned.
  EXPECT_EQ(runLogRows(db()).rowCount(), 4);
}

HC_ON_BOTH_ENGINES(RunLogTest);

}  // namespace
}  // namespace hc
