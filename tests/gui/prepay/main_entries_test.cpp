// The main-window entries of the prepaid balances and the discount settings.
#include <gtest/gtest.h>

#include <QAction>
#include <functional>

#include "engine/core/session.h"
#include "gui/access/apply_rights.h"
#include "gui/discounts/youhui_shezhi.h"
#include "gui/mainwindow/main.h"
#include "gui/prepay/yushou_shengyu_chaxun.h"
#include "support/modal_poll.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// The class name of the modal window `act` opened (closed at once); empty when none did.
QString modalOpenedBy(const std::function<void()>& act) {
  QString opened;
  onModal<QDialog>(act, [&](QDialog& dialog) { opened = QString::fromLatin1(dialog.metaObject()->className()); });
  return opened;
}

class PrepayEntriesTest : public SchemaTest {
 protected:
  void TearDown() override {
    window_.reset();
    SchemaTest::TearDown();
  }
  TFmain& open() {
    window_ = std::make_unique<TFmain>(dataModule());
    window_->prepareAfterLogin(false);
    applyRights(window_.get(), session());  // as the log-in does
    return *window_;
  }

  ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> window_;
};

TEST_P(PrepayEntriesTest, EntriesOpenTheirWindowsAndTheSettingsFollowTheRight) {
  actAsAdministrator();
  TFmain& w = open();
  EXPECT_EQ(modalOpenedBy([&] { w.item(u"N46"_qs)->trigger(); }), u"hc::TFyushou_shengyu_chaxun"_qs);
  EXPECT_EQ(modalOpenedBy([&] { w.item(u"N45"_qs)->trigger(); }), u"hc::TFyouhui_shezhi"_qs);
  EXPECT_TRUE(w.item(u"N45"_qs)->isEnabled());

  session().right1[14] = u'0';  // position 15: 优惠设置
  EXPECT_FALSE(open().item(u"N45"_qs)->isEnabled());
  EXPECT_TRUE(window_->item(u"N46"_qs)->isEnabled());
}

HC_ON_BOTH_ENGINES(PrepayEntriesTest);

}  // namespace
}  // namespace hc::test
