/*
 * Exercises the customer list window when no charging year is current, which is when the batch
 * tools are shown. SetUp fills the small company and empties the current year in both the 当前收费年度
 * table and the session, and each test opens the window itself through open(). child() finds
 * widgets by object name and records a failure when one is missing. select() drives the grid's
 * selection model the way ctrl-clicks do, while the ScriptedPrompt answers the confirmations in
 * advance.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// The customer list between two years, when the batch tools are offered.
class CustomerListBatchTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops when the base fixture skipped or failed, so no company is written into a database that
    // is not ready.
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    // The table and the session are emptied together so both agree that no year is current.
    db().exec(u"update 当前收费年度 set 当前收费年度=''"_qs);
    session().dangqian_niandu.clear();
  }
  void TearDown() override {
    // Destroys the window before the base fixture tears down the database the window was built on.
    window_.reset();
    SchemaTest::TearDown();
  }
  Tkehu_list& open() {
    window_ = std::make_unique<Tkehu_list>(db());
    window_->show();
    return *window_;
  }
  template <typename T>
  T* child(const char* name) {
    T* c = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  DataGrid* grid() { return child<DataGrid>("DBGrid1"); }
  QStringList names() {
    QStringList out;
    for (int row = 0; row < grid()->rowCount(); ++row) out.append(grid()->value(row, u"客户姓名"_qs).toString());
    return out;
  }
  // Selects the rows of these customers in the grid, as the clerk's ctrl-clicks do.
  void select(const QStringList& customerNames) {
    QTableView* view = grid()->view();
    view->clearSelection();
    for (int row = 0; row < grid()->rowCount(); ++row)
      if (customerNames.contains(grid()->value(row, u"客户姓名"_qs).toString()))
        view->selectionModel()->select(view->model()->index(row, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  ScriptedPrompt prompt_;
  std::unique_ptr<Tkehu_list> window_;
};

TEST_P(CustomerListBatchTest, BatchDeleteRemovesTheSelectedRowsAfterTheConfirmation) {
  Tkehu_list& w = open();
  EXPECT_EQ(w.windowTitle(), u"客户资料-当前无年度，请整理后创建新年度做为新年度的客户资料"_qs);
  for (const char* tool : {"Button24", "Button25", "Button7"})
    EXPECT_TRUE(child<QPushButton>(tool)->isVisible()) << tool;
  child<QPushButton>("Button5")->click();
  // The search with empty filters lists all 13 customers of the small company.
  ASSERT_EQ(grid()->rowCount(), 13);

  select({u"O'Neil"_qs, u"张三"_qs});
  prompt_.answerConfirm(false);  // cancel: nothing goes
  child<QPushButton>("Button24")->click();
  // The confirmation was answered with false, so the row count must not change.
  EXPECT_EQ(grid()->rowCount(), 13);

  select({u"O'Neil"_qs, u"张三"_qs});
  child<QPushButton>("Button24")->click();
  EXPECT_EQ(prompt_.texts(Kind::Confirm).last(),
            u"如果删除该客户，该客户对应的所有信息将全部丢失，确实删除该客户吗？"_qs);
  // Two selected rows go: 13 - 2 = 11, in the grid and in 客户资料 alike, and one 成批删除客户资料 log row is
  // written per deleted customer.
  EXPECT_EQ(grid()->rowCount(), 11);
  EXPECT_FALSE(names().contains(u"O'Neil"_qs));
  EXPECT_FALSE(names().contains(u"张三"_qs));
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料"_qs).toLongLong(), 11);
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='成批删除客户资料'"_qs).toLongLong(), 2);

  // Without the batch-delete right the clear-all button is off.
  session().right1 = u"11111111110"_qs;
  // Hiding and showing makes the window apply right1 again, so the denied last position turns off
  // both Button7 and Button24.
  w.hide();
  w.show();
  EXPECT_FALSE(child<QPushButton>("Button7")->isEnabled());
  EXPECT_FALSE(child<QPushButton>("Button24")->isEnabled());
}

HC_ON_BOTH_ENGINES(CustomerListBatchTest);

}  // namespace
}  // namespace hc::test
