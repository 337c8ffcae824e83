/*
 * Checks TFyunxing_rizhi over a schema on each engine. It first lists every 运行日志 row, oldest
 * first. Button1 then filters by the date range while CheckBox1 is checked, and lists everything
 * when it is not.
 */
#include "gui/core/yunxing_rizhi.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>

#include "engine/core/run_log.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class RunLogViewerTest : public test::SchemaTest {};

TEST_P(RunLogViewerTest, ShowsEverythingThenTheChosenDaysInTimeOrder) {
  writeRunLog(db(), u"admin"_qs, u"登录"_qs);
  // Inserted directly with a fixed 2020 time so that it falls outside today's range.
  db().exec(u"insert into 运行日志 (用户名,行为,操作时间) values ('admin', '旧', '2020-01-01 08:00:00')"_qs);
  TFyunxing_rizhi viewer(db());
  auto* grid = viewer.findChild<DataGrid*>(u"DBGridEh1"_qs);
  ASSERT_EQ(grid->rowCount(), 2);
  // The 2020 row comes first, which shows the time order.
  EXPECT_EQ(grid->value(0, u"行为"_qs).toString(), u"旧"_qs);

  EXPECT_TRUE(viewer.findChild<QCheckBox*>(u"CheckBox1"_qs)->isChecked());
  EXPECT_EQ(viewer.findChild<QDateEdit*>(u"dp1"_qs)->date(), QDate::currentDate());
  viewer.findChild<QPushButton*>(u"Button1"_qs)->click();  // today to today
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->value(0, u"行为"_qs).toString(), u"登录"_qs);

  viewer.findChild<QCheckBox*>(u"CheckBox1"_qs)->setChecked(false);
  viewer.findChild<QPushButton*>(u"Button1"_qs)->click();
  EXPECT_EQ(grid->rowCount(), 2);
}

HC_ON_BOTH_ENGINES(RunLogViewerTest);

}  // namespace
}  // namespace hc
