/*
 * These tests drive the login window, Tlogin, against a schema database on both engines. They fill
 * the user combo and password edit and press the login button, then check what the scripted prompt
 * recorded, the session, whether the main window is shown and which of its items are on, and rows
 * in the database. SetUp builds the main window first and passes it to Tlogin along with the
 * database and the sz.ini path in the test database folder. TearDown destroys them in the reverse
 * order. The second namespace block reuses the same fixture.
 */
#include "gui/access/login.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "engine/access/password_hash.h"
#include "engine/core/session.h"
#include "gui/mainwindow/main.h"
#include "platform/db/database.h"
#include "platform/ini/ini_file.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

class LoginWindowTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // When the base setup skipped this engine or already failed, no windows are built and the test
    // body sees null pointers.
    if (IsSkipped() || HasFailure()) return;
    dataModule();
    mainWindow_ = std::make_unique<TFmain>(dataModule());
    login_ = std::make_unique<Tlogin>(db(), testDatabase().folder() + u"/sz.ini"_qs, *mainWindow_);
    login_->show();
  }
  void TearDown() override {
    // The login window holds a reference to the main window, so it must be destroyed first.
    login_.reset();
    mainWindow_.reset();
    SchemaTest::TearDown();
  }

  // The click runs the whole login handler before returning, so callers can assert on its effects
  // straight away.
  void logInAs(const QString& user, const QString& password) {
    login_->findChild<QComboBox*>(u"ComboBox1"_qs)->setCurrentText(user);
    login_->findChild<QLineEdit*>(u"Edit2"_qs)->setText(password);
    login_->findChild<QPushButton*>(u"BitBtn1"_qs)->click();
  }

  test::ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> mainWindow_;
  std::unique_ptr<Tlogin> login_;
};

// A wrong password leaves session().yonghuming empty and the login window open. The main window
// stays hidden and the button stays enabled for another try.
TEST_P(LoginWindowTest, WrongPasswordIsRefusedAndTheWindowStaysUsable) {
  EXPECT_EQ(login_->findChild<QComboBox*>(u"ComboBox1"_qs)->itemText(0), u"admin"_qs);
  EXPECT_EQ(login_->findChild<QLabel*>(u"Label2m"_qs)->text(), u"初始密码为：123"_qs);
  logInAs(u"admin"_qs, u"12"_qs);
  EXPECT_EQ(prompt_.lastText(), u"您无权登陆本系统！！"_qs);
  EXPECT_TRUE(session().yonghuming.isEmpty());
  EXPECT_TRUE(login_->isVisible());
  EXPECT_TRUE(login_->findChild<QPushButton*>(u"BitBtn1"_qs)->isEnabled());
  EXPECT_FALSE(mainWindow_->isVisible());
}

// After five refused attempts, a sixth is blocked even with the right password. It gets the "too
// many failures" message instead of the refusal, and the button is switched off.
TEST_P(LoginWindowTest, AfterFiveFailuresTheNextTryWaitsWithTheButtonOff) {
  for (int i = 0; i < 5; ++i) logInAs(u"admin"_qs, u"12"_qs);
  EXPECT_EQ(prompt_.lastText(), u"您无权登陆本系统！！"_qs);
  logInAs(u"admin"_qs, test::kAdminPassword);
  EXPECT_TRUE(prompt_.lastText().startsWith(u"登陆失败次数过多，请"_qs)) << prompt_.lastText().toStdString();
  EXPECT_TRUE(session().yonghuming.isEmpty());
  EXPECT_FALSE(login_->findChild<QPushButton*>(u"BitBtn1"_qs)->isEnabled());
  EXPECT_FALSE(mainWindow_->isVisible());
}

// Only the first position of right1 is '0'. The test expects N5 and SpeedButton4 to be disabled
// while N3 and SpeedButton3 stay enabled. The late-fee formula row is not of the 年费百分比 type, so
// N35 is expected hidden. The customer with a NULL 是否欠费 is the one row the normalisation should
// touch, giving '否' and a count of 1.
TEST_P(LoginWindowTest, RightPasswordPreparesTheSessionAndAppliesRights) {
  db().exec(u"update 登陆 set right1=:r where 用户='admin'"_qs, {{u"r"_qs, u"0111111111111111"_qs}});
  db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
  db().exec(u"insert into 滞纳金公式 (公式类型, 百分比) values ('天数乘以欠费百分比', 300)"_qs);
  db().exec(u"insert into 客户资料 (联系地址, 是否欠费) values ('甲', NULL)"_qs);
  logInAs(u"admin"_qs, test::kAdminPassword);

  EXPECT_EQ(session().yonghuming, u"admin"_qs);
  EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);
  EXPECT_FALSE(mainWindow_->item(u"N5"_qs)->isEnabled());          // 区域设置
  EXPECT_FALSE(mainWindow_->toolButton(u"SpeedButton4"_qs)->isEnabled());
  EXPECT_TRUE(mainWindow_->item(u"N3"_qs)->isEnabled());           // 客户管理
  EXPECT_TRUE(mainWindow_->toolButton(u"SpeedButton3"_qs)->isEnabled());
  EXPECT_FALSE(mainWindow_->item(u"N35"_qs)->isVisible());          // only for 年费百分比
  EXPECT_TRUE(mainWindow_->windowTitle().contains(u"当前收费年度：2026"_qs));
  EXPECT_TRUE(mainWindow_->isVisible());
  // The normalisation ran and reported its count, as the default firm does.
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料"_qs).toString(), u"否"_qs);
  EXPECT_TRUE(prompt_.texts().contains(u"处理数据方式一共：1条"_qs));
  // After a successful login, the stored password is expected to be in hashed form.
  EXPECT_TRUE(isPasswordHash(db().scalar(u"select 密码 from 登陆"_qs).toString()));
}

// Ticking CheckBox1 before logging in skips the normalisation, so the NULL flag survives. The
// choice is written to sz.ini for later runs.
TEST_P(LoginWindowTest, RemoteWorkstationSkipsTheNormalisationAndIsRemembered) {
  // On SQLite there is no remote mode, so the test only checks that the box is hidden.
  if (engine() == DbEngine::SQLite) {
    // Standalone mode hides the box.
    EXPECT_FALSE(login_->findChild<QCheckBox*>(u"CheckBox1"_qs)->isVisible());
    return;
  }
  db().exec(u"insert into 客户资料 (联系地址, 是否欠费) values ('甲', NULL)"_qs);
  login_->findChild<QCheckBox*>(u"CheckBox1"_qs)->setChecked(true);
  logInAs(u"admin"_qs, test::kAdminPassword);
  EXPECT_TRUE(db().scalar(u"select 是否欠费 from 客户资料"_qs).isNull());
  IniFile sz(testDatabase().folder() + u"/sz.ini"_qs);
  sz.load();
  EXPECT_EQ(sz.value(u"本机为远程分机"_qs, u"类型"_qs), u"是"_qs);
  EXPECT_FALSE(mainWindow_->item(u"N25"_qs)->isVisible());  // no restore in network mode
}

// Dropping a table the preparation step reads makes it fail. The error is reported, and the button
// is left on so the user can retry.
TEST_P(LoginWindowTest, ADatabaseErrorDuringPreparationIsShownAndLeavesTheButtonEnabled) {
  db().exec(u"drop table 收费其他设置"_qs);
  logInAs(u"admin"_qs, test::kAdminPassword);
  EXPECT_EQ(prompt_.messages().last().kind, test::ScriptedPrompt::Kind::Error);
  EXPECT_TRUE(login_->findChild<QPushButton*>(u"BitBtn1"_qs)->isEnabled());
  EXPECT_FALSE(mainWindow_->isVisible());
}

// The first loop checks that Return submits and that each refused password is cleared. The later
// check that exactly one 登录 row exists in 运行日志 shows that Enter submits only once.
TEST_P(LoginWindowTest, EnterInThePasswordFieldLogsInOnceAndAWrongPasswordIsCleared) {
  auto* password = login_->findChild<QLineEdit*>(u"Edit2"_qs);
  prompt_.clear();
  for (const QString& wrong : {u"12"_qs, u"1234"_qs}) {
    password->setText(wrong);
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(password->text().isEmpty());
  }
  EXPECT_EQ(prompt_.texts(), QStringList(2, u"您无权登陆本系统！！"_qs));

  prompt_.clear();
  QTest::keyClicks(password, test::kAdminPassword);
  QTest::keyClick(password, Qt::Key_Enter);
  EXPECT_TRUE(mainWindow_->isVisible());
  EXPECT_TRUE(prompt_.texts().isEmpty());
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='登录'"_qs).toLongLong(), 1);
}

HC_ON_BOTH_ENGINES(LoginWindowTest);

}  // namespace
}  // namespace hc

namespace hc {
namespace {

// After right3 is changed to start with '0', reloadRights must reread it from the database. The
// session's right3 and N17 and SpeedButton5 then follow the new value.
TEST_P(LoginWindowTest, RightsReloadAfterTheOperatorWindowTakesTheNewRights) {
  logInAs(u"admin"_qs, test::kAdminPassword);
  ASSERT_TRUE(mainWindow_->item(u"N17"_qs)->isEnabled());
  db().exec(u"update 登陆 set right3='011111' where 用户='admin'"_qs);
  mainWindow_->reloadRights();
  EXPECT_FALSE(mainWindow_->item(u"N17"_qs)->isEnabled());
  EXPECT_FALSE(mainWindow_->toolButton(u"SpeedButton5"_qs)->isEnabled());
  EXPECT_EQ(session().right3, u"011111"_qs);
}

TEST_P(LoginWindowTest, TheInitialPasswordIsShownOnlyWhileItStillWorks) {
  EXPECT_TRUE(login_->findChild<QLabel*>(u"Label2m"_qs)->isVisible());
  // A fresh window is built for each check, so the hint reflects the database and sz.ini as they
  // stand at that moment.
  const auto hintOfNewWindow = [&] {
    Tlogin again(db(), testDatabase().folder() + u"/sz.ini"_qs, *mainWindow_);
    again.show();
    QLabel* hint = again.findChild<QLabel*>(u"Label2m"_qs);
    return hint->isVisible() ? hint->text() : QString();
  };
  // Once the admin password no longer matches the initial password, the hint is hidden. Setting
  // sz.ini's 管理员初始密码 to the new password makes the hint show it again.
  db().exec(u"update 登陆 set 密码=:p where 用户='admin'"_qs, {{u"p"_qs, hashPassword(u"新密码456"_qs)}});
  EXPECT_EQ(hintOfNewWindow(), QString());
  // The firm's own initial password (sz.ini) is the one looked for.
  IniFile sz(testDatabase().folder() + u"/sz.ini"_qs);
  sz.load();
  sz.setValue(u"管理员初始密码"_qs, u"类型"_qs, u"新密码456"_qs);
  ASSERT_TRUE(sz.save());
  EXPECT_EQ(hintOfNewWindow(), u"初始密码为：新密码456"_qs);
}

}  // namespace
}  // namespace hc
