/*
 * Checks the StartChecklistPanel that TFmain shows for a company holding only the administrator.
 * Each line's button must open its window, and once that step's rows exist its tick text must
 * contain 已完成. The panel hides after every step is done, and once dismissed it stays hidden for a
 * later window. Opens lets lines with different window types share one table: it runs an action
 * and reports whether a modal window of the expected type opened.
 */
#include "gui/mainwindow/start_checklist_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "engine/core/session.h"
#include "gui/access/caozuoyuan_list.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customers/kehu_add_lishi.h"
#include "gui/imports/qianfei_daoru.h"
#include "gui/mainwindow/main.h"
#include "gui/masterdata/kehu_leixing.h"
#include "gui/masterdata/qvyu_shezhi.h"
#include "gui/years/dangqian_niandu.h"
#include "platform/db/database.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

// Runs `act`; true when it opened a modal window of type W, in which `script` ran.
using Opens = std::function<bool(const std::function<void()>& act, const std::function<void()>& script)>;
// Wraps onModal<W> so that the script ignores the window it is given.
template <typename W>
Opens opens() {
  return [](const std::function<void()>& act, const std::function<void()>& script) {
    return test::onModal<W>(act, [&](W&) { script(); });
  };
}

// A new company: nothing but the administrator.
class StartChecklistWindowTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
  }
  void TearDown() override {
    window_.reset();
    SchemaTest::TearDown();
  }
  StartChecklistPanel& open() {
    window_ = std::make_unique<TFmain>(dataModule());
    window_->prepareAfterLogin(false);
    window_->show();
    StartChecklistPanel* panel = window_->findChild<StartChecklistPanel*>(u"StartChecklist"_qs);
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  QPushButton* button(StartChecklistPanel& panel, const QString& name) {
    QPushButton* b = panel.findChild<QPushButton*>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
  }

  test::ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> window_;
};

TEST_P(StartChecklistWindowTest, EachLineOpensItsWindowAndIsTickedOnceItsStepIsDone) {
  StartChecklistPanel& panel = open();
  ASSERT_TRUE(panel.isVisible());

  // Each line's window; while it is open the step's rows are written as that
  // window would, and the tick follows when the clerk comes back.
  struct Line {
    const char16_t* button;
    StartStep step;
    Opens window;
    const char16_t* sql;
  };
  // The lines are walked in order and each tick must start unticked, so no line may complete a
  // later step. EarlierArrears appears twice: the import line writes nothing, so its tick is
  // checked only after the history-entry line has written an arrears row.
  const QList<Line> lines{
      {u"openN5", StartStep::Areas, opens<Tqvyu_shezhi>(),
       u"insert into 区域 (区域) values ('一区'); insert into 小区信息 (供热站, 小区名称) values ('一区', '幸福小区')"},
      {u"openN31", StartStep::CustomerTypes, opens<TFkehu_leixing>(),
       u"insert into 客户类型 (客户类型, 热费标准) values ('居民', 228000)"},
      {u"openN3", StartStep::Customers, opens<Tkehu_list>(), u"insert into 客户资料 (联系地址) values ('幸福小区1号楼101')"},
      {u"openN4", StartStep::ChargeYear, opens<TFdangqian_niandu>(), u"update 当前收费年度 set 当前收费年度='2026'"},
      {u"openN49", StartStep::EarlierArrears, opens<TFqianfei_daoru>(), nullptr},
      {u"openHistoricEntry", StartStep::EarlierArrears, opens<Tkehu_add_lishi>(),
       u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values ('幸福小区1号楼101', '2024', '供暖年费', 1)"},
      {u"openN18", StartStep::Operators, opens<Tcaozuoyuan_list>(),
       u"insert into 登陆 (用户, 密码, 权限) values ('收费员', 'x', '总部')"},
  };
  for (const Line& line : lines) {
    const QString name = QString::fromUtf16(line.button);
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(panel.tick(line.step)->text().contains(u"已完成"_qs));
    EXPECT_TRUE(line.window([&] { button(panel, name)->click(); }, [&] {
      // A line may hold several statements joined by "; ", which are split apart and run one at a
      // time while the window is open.
      if (line.sql)
        for (const QString& statement : QString::fromUtf16(line.sql).split(u"; "_qs)) db().exec(statement);
    }));
    // Lines without SQL leave their step undone, so no tick is expected for them.
    if (line.sql) EXPECT_TRUE(panel.tick(line.step)->text().contains(u"已完成"_qs));
  }
  // Every step done: the checklist goes away.
  EXPECT_FALSE(panel.isVisible());
}

TEST_P(StartChecklistWindowTest, ClosedForGoodItStaysHiddenAtTheNextLogIn) {
  StartChecklistPanel& panel = open();
  ASSERT_TRUE(panel.isVisible());
  // Dismissing hides the panel, and a newly built main window keeps it hidden, so the choice
  // outlives the window that made it.
  panel.dismissButton->click();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_FALSE(open().isVisible());
}

TEST_P(StartChecklistWindowTest, AButtonFollowsTheRightOfItsMenuEntry) {
  StartChecklistPanel& panel = open();
  // After N18 and N3 are disabled, refresh must disable the buttons tied to them, including
  // openHistoricEntry, which follows N3, while openN5 stays enabled.
  window_->item(u"N18"_qs)->setEnabled(false);
  window_->item(u"N3"_qs)->setEnabled(false);
  panel.refresh();
  EXPECT_FALSE(button(panel, u"openN18"_qs)->isEnabled());
  EXPECT_FALSE(button(panel, u"openHistoricEntry"_qs)->isEnabled());
  EXPECT_TRUE(button(panel, u"openN5"_qs)->isEnabled());
}

HC_ON_BOTH_ENGINES(StartChecklistWindowTest);

}  // namespace
}  // namespace hc
