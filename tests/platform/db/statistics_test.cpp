// The program renews the planner's statistics itself after bulk work, and only
// where autovacuum would: a small change to a large table costs no analyse.
#include "platform/db/statistics.h"

#include <gtest/gtest.h>

#include "platform/db/database.h"
#include "support/test_database.h"

namespace hc {
namespace {

class StatisticsTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // SQLite's own rule decides there (PRAGMA optimize).
    if (engine() == DbEngine::SQLite) GTEST_SKIP() << "PostgreSQL's statistics only";
    db().exec(u"create table 明细 (编号 bigint, 金额 bigint)"_qs);
  }

  void add(int rows) {
    db().exec(u"insert into 明细 select g, g*100 from generate_series(1,:n) g"_qs, {{u"n"_qs, rows}});
  }
  // When the table was last analysed by a statement (empty: never).
  QString lastAnalysed() {
    return db().scalar(u"select last_analyze::text from pg_stat_user_tables where relname='明细'"_qs).toString();
  }
};

TEST_P(StatisticsTest, AnalysesATableNeverAnalysedOrMuchChangedAndLeavesASmallChange) {
  add(1000);
  ASSERT_EQ(lastAnalysed(), QString());
  refreshStatistics(db(), {u"明细"_qs});
  const QString first = lastAnalysed();
  EXPECT_NE(first, QString()) << "never analysed";

  add(100);  // under 50 + a tenth of 1,000 rows
  refreshStatistics(db(), {u"明细"_qs});
  EXPECT_EQ(lastAnalysed(), first) << "a small change";

  add(500);  // together with the 100 rows, over the threshold; counted the moment the work is done
  refreshStatistics(db(), {u"明细"_qs});
  EXPECT_NE(lastAnalysed(), first) << "a large change";
}

HC_ON_BOTH_ENGINES(StatisticsTest);

}  // namespace
}  // namespace hc
