/*
 * Tests the password-change dialog Txiugai_mima on each engine. change fills its three fields and
 * presses Button1, and the dialog acts on the operator named by session().yonghuming. Each test
 * checks the prompt text and what storedPassword holds afterwards, and every refusal must leave
 * admin's password still verifying against kAdminPassword.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "engine/access/password_hash.h"
#include "gui/access/xiugai_mima.h"
#include "operator_fixture.h"

namespace hc::test {
namespace {

class PasswordChangeTest : public OperatorWindowTest {
 protected:
  // Shows the dialog, types the three entries and presses 确定; true when it closed accepted.
  bool change(Txiugai_mima& dialog, const QString& old, const QString& fresh, const QString& confirmation) {
    dialog.show();
    control<QLineEdit>(&dialog, "Edit1")->setText(old);
    control<QLineEdit>(&dialog, "Edit2")->setText(fresh);
    control<QLineEdit>(&dialog, "Edit3")->setText(confirmation);
    click(&dialog, "Button1");
    // A refusal leaves the dialog visible, so only an accepted close returns true.
    return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
  }
};

TEST_P(PasswordChangeTest, RefusalsKeepTheOldPassword) {
  struct Case {
    QString old, fresh, confirmation, message;
  };
  for (const Case& c : {
           // Each case breaks exactly one rule, so the single expected message pins down which
           // check fired.
           Case{kAdminPassword, u""_qs, u""_qs, u"新密码不能为空！！"_qs},
           Case{kAdminPassword, u"a"_qs, u"b"_qs, u"两次输入的密码不相同！！"_qs},
           Case{u"1234"_qs, u"a"_qs, u"a"_qs, u"原密码错误！！"_qs},
       }) {
    // The expected message doubles as the trace label.
    SCOPED_TRACE(c.message.toStdString());
    prompt.clear();
    Txiugai_mima dialog(db());
    EXPECT_FALSE(change(dialog, c.old, c.fresh, c.confirmation));
    EXPECT_EQ(prompt.texts(), QStringList{c.message});
    EXPECT_TRUE(verifyPassword(storedPassword(u"admin"_qs), kAdminPassword));
  }
}

TEST_P(PasswordChangeTest, ChangeStoresAHashOfTheNewPasswordForTheLoggedInOperator) {
  existingOperator(u"张三"_qs, u"abc"_qs);
  // The dialog changes the logged-in operator's password, so the new operator is logged in first,
  // and admin's unchanged password at the end shows no other row was touched.
  session().yonghuming = u"张三"_qs;
  Txiugai_mima dialog(db());
  EXPECT_EQ(dialog.windowTitle(), u"修改密码"_qs);
  ASSERT_TRUE(change(dialog, u"abc"_qs, u"新密码1"_qs, u"新密码1"_qs));
  EXPECT_EQ(prompt.texts(), QStringList{u"密码修改成功！！"_qs});
  const QString stored = storedPassword(u"张三"_qs);
  EXPECT_TRUE(isPasswordHash(stored));
  EXPECT_NE(stored, u"新密码1"_qs);
  EXPECT_TRUE(verifyPassword(stored, u"新密码1"_qs));
  EXPECT_FALSE(verifyPassword(stored, u"abc"_qs));
  EXPECT_TRUE(verifyPassword(storedPassword(u"admin"_qs), kAdminPassword));
}

TEST_P(PasswordChangeTest, FieldsAreEmptiedWhenShown) {
  Txiugai_mima dialog(db());
  const char* names[] = {"Edit1", "Edit2", "Edit3"};
  // The text is set before show, so the test shows that showing the dialog clears it.
  for (const char* name : names) control<QLineEdit>(&dialog, name)->setText(u"left over"_qs);
  dialog.show();
  for (const char* name : names) {
    EXPECT_TRUE(control<QLineEdit>(&dialog, name)->text().isEmpty()) << name;
    EXPECT_EQ(control<QLineEdit>(&dialog, name)->echoMode(), QLineEdit::Password) << name;
  }
}

HC_ON_BOTH_ENGINES(PasswordChangeTest);

}  // namespace
}  // namespace hc::test
