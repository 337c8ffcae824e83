/*
 * Tests the 系统设置 window TFxitong_shezhi, opened through onSettings from the main menu entry N2 or
 * built directly on the database, data folder and sz.ini path. SetUp loads the charging settings
 * and late-fee formula into the session as a log-in would, and openMain applies the session's
 * rights to a prepared main window. The tests save pages with their own buttons and then check the
 * main window and the session. They also check the 收费其他设置 columns read by chargingColumn and the
 * 滞纳金公式 table, and reopen the window to see the saved values shown again.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "engine/access/login.h"
#include "engine/admin/maintenance_password.h"
#include "engine/core/session.h"
#include "gui/access/apply_rights.h"
#include "gui/admin/weihu_mima.h"
#include "gui/admin/xitong_shezhi.h"
#include "gui/mainwindow/main.h"
#include "gui/report/report_designer.h"
#include "platform/db/database.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

class SettingsWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    loadChargingSettings(db(), session());
    loadLateFeeFormula(db(), session());
  }
  void TearDown() override {
    main_.reset();
    SchemaTest::TearDown();
  }
  TFmain& openMain() {
    main_ = std::make_unique<TFmain>(dataModule());
    main_->prepareAfterLogin(false);
    // The rights decide which menu entries and buttons the main window offers.
    applyRights(main_.get(), session());
    return *main_;
  }
  QString szIni() { return testDatabase().folder() + u"/sz.ini"_qs; }
  // Opens 系统设置 from the main menu and runs `script` on it.
  bool onSettings(const std::function<void(TFxitong_shezhi&)>& script) {
    return onModal<TFxitong_shezhi>([&] { main_->item(u"N2"_qs)->trigger(); }, script);
  }
  QString chargingColumn(const QString& column) {
    // The column name is joined into the query text, and scalar returns the first value of the
    // result.
    return db().scalar(u"select "_qs + column + u" from 收费其他设置"_qs).toString();
  }

  ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> main_;
};

TEST_P(SettingsWindowTest, SavedPagesApplyAtOnceAndShowAgainOnReopening) {
  TFmain& w = openMain();
  w.item(u"N35"_qs)->setVisible(false);  // as the log-in leaves it without a formula
  ASSERT_TRUE(onSettings([&](TFxitong_shezhi& d) {
    EXPECT_TRUE(d.rb1->isChecked());  // no formula stored
    EXPECT_TRUE(d.rbtbms1->isChecked());
    d.rbtbms2->setChecked(true);
    d.rb10->setChecked(true);
    // Button3 saves its page and leaves the window open.
    d.Button3->click();
    EXPECT_EQ(prompt_.lastText(), u"设置完毕"_qs);
    EXPECT_TRUE(d.isVisible());

    d.Edit4->setText(u"城南热力收费系统"_qs);
    d.CheckBox3->setChecked(true);
    d.rb9->setChecked(true);
    d.Edit9->setText(u"45.5"_qs);
    d.rb2->setChecked(true);
    d.Edit6->setText(u"2.5"_qs);
    d.Edit8->setText(u"1.2"_qs);
    // Button5 saves and closes the window.
    d.Button5->click();
    EXPECT_EQ(prompt_.lastText(), u"设置完毕"_qs);
    EXPECT_FALSE(d.isVisible());
  }));
  // The main window follows at once: caption, the batch late-fee entry, the icon set.
  EXPECT_TRUE(w.windowTitle().startsWith(u"城南热力收费系统---"_qs)) << w.windowTitle().toStdString();
  // rb2 chose a late-fee formula, so the batch late-fee entry N35 shows again.
  EXPECT_TRUE(w.item(u"N35"_qs)->isVisible());
  // Checking rbtbms2 selects 图标模式一.
  EXPECT_EQ(session().tubiao_moshi, u"图标模式一"_qs);
  // The saved pages reach 收费其他设置 at once, not only when the window closes.
  EXPECT_EQ(chargingColumn(u"停供费"_qs), u"是"_qs);
  EXPECT_EQ(chargingColumn(u"换算比例公式"_qs), u"除"_qs);

  ASSERT_TRUE(onSettings([&](TFxitong_shezhi& d) {
    EXPECT_EQ(d.Edit4->text(), u"城南热力收费系统"_qs);
    EXPECT_TRUE(d.CheckBox3->isChecked());
    EXPECT_TRUE(d.rb9->isChecked());
    EXPECT_EQ(d.Edit9->text(), u"45.5"_qs);
    // Edit3 was never changed and shows 0.
    EXPECT_EQ(d.Edit3->text(), u"0"_qs);
    EXPECT_TRUE(d.rb2->isChecked());
    EXPECT_EQ(d.Edit6->text(), u"2.5"_qs);
    EXPECT_EQ(d.Edit8->text(), u"1.2"_qs);
    EXPECT_TRUE(d.rbtbms2->isChecked());
    EXPECT_TRUE(d.rb10->isChecked());

    // Back to no late fee: the entry hides again when the window closes.
    d.rb1->setChecked(true);
    d.Button5->click();
  }));
  EXPECT_FALSE(w.item(u"N35"_qs)->isVisible());
  // Choosing rb1 removes the stored formula.
  EXPECT_EQ(db().scalar(u"select count(*) from 滞纳金公式"_qs).toInt(), 0);
}

TEST_P(SettingsWindowTest, TheFourthPageClosesOnSaveAndRefusesBadFields) {
  struct Case {
    const char* what;
    std::function<void(TFxitong_shezhi&)> change;
    QString message;  // empty: saved, the window closed without a message
  };
  const Case cases[] = {
      {"not a number", [](TFxitong_shezhi& d) { d.Edit2->setText(u"二十"_qs); }, u"撤网费比率必须是数字"_qs},
      {"unified price 0.00",
       [](TFxitong_shezhi& d) {
         d.CheckBox1->setChecked(true);
         d.rb16->setChecked(true);
         d.Edit1->setText(u"0.00"_qs);
       },
       u"保存失败！！您的选择为收取开户费，并且为统一单价模式，但开户费单价设置为0，请重新设置开户费统一单价"_qs},
      {"saved",
       [](TFxitong_shezhi& d) {
         d.CheckBox1->setChecked(true);
         d.rb17->setChecked(true);
         d.Edit10->setText(u"120"_qs);
         d.rb5->setChecked(true);
         d.rbskfs2->setChecked(true);
       },
       {}},
  };
  // The refused cases come first, so the checks after the loop see only what the saved case wrote.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompt_.clear();
    // A fresh window per case, built directly rather than through the menu.
    TFxitong_shezhi d(db(), testDatabase().folder(), szIni());
    d.show();
    c.change(d);
    d.Button11->click();
    if (c.message.isEmpty()) {
      EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.lastText().toStdString();
      EXPECT_EQ(d.result(), QDialog::Accepted);
    } else {
      EXPECT_EQ(prompt_.texts(), QStringList{c.message});
      EXPECT_TRUE(d.isVisible());
      // An empty 开户费 column shows that nothing was written.
      EXPECT_EQ(chargingColumn(u"开户费"_qs), QString());  // nothing saved
      EXPECT_EQ(session().kaihufei, u"否"_qs);
    }
  }
  // The typed 120 is stored in Money's raw units, not as text.
  EXPECT_EQ(chargingColumn(u"开户费固定金额"_qs).toLongLong(), Money::fromInteger(120).raw());
  // rb5 is stored as 角分 precision, and rbskfs2 sets 多种 payment methods in the session.
  EXPECT_EQ(chargingColumn(u"计算精度"_qs), u"角分"_qs);
  EXPECT_EQ(session().shoukuan_fangshi, u"多种"_qs);
  // 占用费 was empty (not charged) and showed unticked, so saving kept it off.
  EXPECT_EQ(session().zhanyongfei, u"否"_qs);

  // The first page's message names its field too.
  TFxitong_shezhi d(db(), testDatabase().folder(), szIni());
  // A comma as the decimal mark is refused as not a number.
  d.Edit8->setText(u"1,33"_qs);
  d.Button5->click();
  EXPECT_EQ(prompt_.lastText(), u"建筑和供热面积换算比例必须是数字"_qs);
  EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_P(SettingsWindowTest, TemplateButtonsOpenTheDesignerOnTheirTemplates) {
  struct Case {
    std::function<void(TFxitong_shezhi&)> press;
    QString file;
  };
  const Case cases[] = {
      {[](TFxitong_shezhi& d) { d.Button1->click(); }, u"收票报表2.json"_qs},
      {[](TFxitong_shezhi& d) {
         d.rb12->setChecked(true);  // the chosen style, not yet saved
         d.Button1->click();
       },
       u"收票报表2样式3.json"_qs},
      {[](TFxitong_shezhi& d) { d.Button9->click(); }, u"收票报表其他样式.json"_qs},
      {[](TFxitong_shezhi& d) { d.Button10->click(); }, u"收票报表物业.json"_qs},
  };
  for (const Case& c : cases) {
    TFxitong_shezhi d(db(), testDatabase().folder(), szIni());
    QString caption;
    // Each button opens the designer modally, and only its caption is read, which names the
    // template file.
    EXPECT_TRUE(onModal<ReportDesigner>([&] { c.press(d); }, [&](ReportDesigner& designer) {
      caption = designer.windowTitle();
    }));
    EXPECT_EQ(caption, u"报表设计 - "_qs + c.file);
  }
  EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.lastText().toStdString();
}

TEST_P(SettingsWindowTest, AnAdministratorChangesTheMaintenancePasswordHere) {
  {
    TFxitong_shezhi d(db(), testDatabase().folder(), szIni());
    // The administrator may open the maintenance password window.
    EXPECT_TRUE(d.Button13->isEnabled());
    EXPECT_TRUE(onModal<TFweihu_mima>([&] { d.Button13->click(); }, [](TFweihu_mima& w) {
      // The current maintenance password first, then the new one twice.
      w.Edit1->setText(u"450618"_qs);
      w.Edit2->setText(u"新的维护密码"_qs);
      w.Edit3->setText(u"新的维护密码"_qs);
      w.Button1->click();
    }));
  }
  EXPECT_EQ(prompt_.lastText(), u"维护密码已修改！"_qs);
  EXPECT_TRUE(verifyMaintenancePassword(db(), u"新的维护密码"_qs));
  // Once changed, the maintenance password no longer counts as the default.
  EXPECT_FALSE(maintenancePasswordIsDefault(db()));

  session().right4 = u"10"_qs;  // 权限管理 denied
  TFxitong_shezhi clerk(db(), testDatabase().folder(), szIni());
  // Without that right, the button is disabled.
  EXPECT_FALSE(clerk.Button13->isEnabled());
}

HC_ON_BOTH_ENGINES(SettingsWindowTest);

}  // namespace
}  // namespace hc::test
