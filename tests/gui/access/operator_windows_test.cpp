/*
 * Drives the operator add and edit dialog Tcaozuoyuan_add on each database engine and checks what
 * reaches the 登陆 table and the session. Each test builds the dialog on db(), with an operator id
 * when editing, and calls submit to fill Edit1 to Edit3 and ComboBox1 and press Button1. Refusals
 * are judged by the single prompt text and by comparing operatorTable() before and after.
 * Successes are judged by reading the row back with findOperator or findOperatorById and by
 * checking the stored password with isPasswordHash and verifyPassword.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "engine/access/password_hash.h"
#include "gui/access/caozuoyuan_add.h"
#include "operator_fixture.h"

namespace hc::test {
namespace {

class OperatorDialogTest : public OperatorWindowTest {
 protected:
  // Types into the dialog and presses 确定; true when the dialog closed accepted.
  bool submit(Tcaozuoyuan_add& dialog, const QString& name, const QString& password, const QString& repeat,
              const QString& scope = {}) {
    // The dialog is shown first so that the visibility check after the click can tell an accepted
    // close from a refusal that leaves it open.
    dialog.show();
    control<QLineEdit>(&dialog, "Edit1")->setText(name);
    control<QLineEdit>(&dialog, "Edit2")->setText(password);
    control<QLineEdit>(&dialog, "Edit3")->setText(repeat);
    // An empty scope leaves the combo box at what the dialog chose itself, such as 总部 for a new
    // operator or the stored scope when editing.
    if (!scope.isEmpty()) control<QComboBox>(&dialog, "ComboBox1")->setCurrentText(scope);
    click(&dialog, "Button1");
    // Both conditions are needed, because a refusal keeps the dialog visible and a rejected close
    // would hide it without being Accepted.
    return !dialog.isVisible() && dialog.result() == QDialog::Accepted;
  }
};

// One refused input: label is shown through SCOPED_TRACE, and message is the only prompt text
// expected for it.
struct Refusal {
  const char* label;
  QString name, password, repeat, message;
};

TEST_P(OperatorDialogTest, NewOperatorRefusalsWriteNothing) {
  const QStringList before = operatorTable();
  for (const Refusal& c : {
           Refusal{"no name", u""_qs, u"1"_qs, u"1"_qs, u"请输入用户名"_qs},
           Refusal{"no password", u"张三"_qs, u""_qs, u""_qs, u"请输入密码"_qs},
           Refusal{"entries differ", u"张三"_qs, u"1"_qs, u"2"_qs, u"两次密码输入的不一致！！"_qs},
           Refusal{"name taken", u"admin"_qs, u"1"_qs, u"1"_qs, u"此用户名已经存在！！"_qs},
       }) {
    SCOPED_TRACE(c.label);
    // Cleared for each case so the check sees only this case's message.
    prompt.clear();
    // A fresh dialog per case, so nothing typed in an earlier case carries over.
    Tcaozuoyuan_add dialog(db());
    EXPECT_FALSE(submit(dialog, c.name, c.password, c.repeat));
    EXPECT_EQ(prompt.texts(), QStringList{c.message});
    // The whole table is compared with the snapshot, so a refusal that still wrote a row fails
    // here.
    EXPECT_EQ(operatorTable(), before);
  }
}

TEST_P(OperatorDialogTest, NewOperatorHasEveryFunctionGrantedAndAHashedPassword) {
  Tcaozuoyuan_add dialog(db());
  auto* scope = control<QComboBox>(&dialog, "ComboBox1");
  // Two scopes: headquarters first and selected by default, then the fixture's region kRegion.
  ASSERT_EQ(scope->count(), 2);
  EXPECT_EQ(scope->itemText(0), u"总部"_qs);
  EXPECT_EQ(scope->itemText(1), kRegion);
  EXPECT_EQ(scope->currentText(), u"总部"_qs);
  EXPECT_EQ(control<QLineEdit>(&dialog, "Edit2")->echoMode(), QLineEdit::Password);

  ASSERT_TRUE(submit(dialog, u"张三"_qs, u"abc"_qs, u"abc"_qs, kRegion));
  EXPECT_TRUE(prompt.texts().isEmpty());
  const std::optional<OperatorRow> row = findOperator(db(), u"张三"_qs);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->scope, kRegion);
  // Nine right strings of twenty '1' characters each, meaning every function is granted.
  EXPECT_EQ(row->rights, QStringList(9, QString(20, u'1')));
  const QString stored = storedPassword(u"张三"_qs);
  EXPECT_TRUE(isPasswordHash(stored));
  EXPECT_TRUE(verifyPassword(stored, u"abc"_qs));
}

TEST_P(OperatorDialogTest, RenameKeepsRightsIdAndPasswordWhenLeftEmpty) {
  const qint64 id = existingOperator(u"张三"_qs, u"abc"_qs, kRegion);
  // right2 is changed first, so the equality below shows that an edit keeps the rights as stored
  // instead of resetting them to all granted.
  db().exec(u"update 登陆 set right2='10101010' where id=:id"_qs, {{u"id"_qs, id}});
  const QStringList rightsBefore = findOperatorById(db(), id)->rights;

  Tcaozuoyuan_add dialog(db(), id);
  EXPECT_EQ(control<QLineEdit>(&dialog, "Edit1")->text(), u"张三"_qs);
  EXPECT_FALSE(control<QLineEdit>(&dialog, "Edit1")->isReadOnly());
  EXPECT_EQ(control<QComboBox>(&dialog, "ComboBox1")->currentText(), kRegion);

  // Empty password and repeat on an edit keep the old password, and the scope is switched back to
  // 总部.
  ASSERT_TRUE(submit(dialog, u"李四"_qs, u""_qs, u""_qs, u"总部"_qs));
  EXPECT_EQ(prompt.texts(), QStringList{u"修改完毕"_qs});
  const std::optional<OperatorRow> row = findOperatorById(db(), id);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->name, u"李四"_qs);
  EXPECT_EQ(row->scope, u"总部"_qs);
  EXPECT_EQ(row->rights, rightsBefore);
  EXPECT_TRUE(verifyPassword(storedPassword(u"李四"_qs), u"abc"_qs));
  // The session belongs to admin, so renaming another operator must leave it alone.
  EXPECT_EQ(session().yonghuming, u"admin"_qs);
}

TEST_P(OperatorDialogTest, NewPasswordOnEditIsStoredAsHash) {
  const qint64 id = existingOperator(u"张三"_qs, u"abc"_qs);
  Tcaozuoyuan_add dialog(db(), id);
  ASSERT_TRUE(submit(dialog, u"张三"_qs, u"xyz"_qs, u"xyz"_qs));
  const QString stored = storedPassword(u"张三"_qs);
  EXPECT_TRUE(isPasswordHash(stored));
  EXPECT_TRUE(verifyPassword(stored, u"xyz"_qs));
  EXPECT_FALSE(verifyPassword(stored, u"abc"_qs));
}

TEST_P(OperatorDialogTest, RenamingYourselfRenamesTheSession) {
  const qint64 id = existingOperator(u"张三"_qs, u"abc"_qs);
  // The session now names the edited operator, so the rename has to reach it.
  session().yonghuming = u"张三"_qs;
  Tcaozuoyuan_add dialog(db(), id);
  ASSERT_TRUE(submit(dialog, u"王五"_qs, u""_qs, u""_qs));
  EXPECT_EQ(session().yonghuming, u"王五"_qs);
  EXPECT_EQ(findOperatorById(db(), id)->name, u"王五"_qs);
}

TEST_P(OperatorDialogTest, AdministratorKeepsItsName) {
  Tcaozuoyuan_add dialog(db(), findOperator(db(), u"admin"_qs)->id);
  EXPECT_EQ(control<QLineEdit>(&dialog, "Edit1")->text(), u"admin"_qs);
  // The administrator account's name cannot be typed over.
  EXPECT_TRUE(control<QLineEdit>(&dialog, "Edit1")->isReadOnly());
}

TEST_P(OperatorDialogTest, EditRefusalsWriteNothing) {
  const qint64 id = existingOperator(u"张三"_qs, u"abc"_qs);
  // A region that has been removed since: its scope has to be chosen again.
  const qint64 stale = existingOperator(u"赵六"_qs, u"abc"_qs, u"已撤区"_qs);
  const QStringList before = operatorTable();
  struct Case {
    const char* label;
    qint64 id;
    Refusal input;
  };
  for (const Case& c : {
           // Taking another operator's name is refused on edit as well as on add.
           Case{"name of another", id, {"", u"admin"_qs, u""_qs, u""_qs, u"此用户名已经存在！！"_qs}},
           Case{"entries differ", id, {"", u"张三"_qs, u"1"_qs, u"2"_qs, u"两次密码输入的不一致！！"_qs}},
           Case{"scope gone", stale, {"", u"赵六"_qs, u""_qs, u""_qs, u"请选择权限！！"_qs}},
       }) {
    SCOPED_TRACE(c.label);
    prompt.clear();
    Tcaozuoyuan_add dialog(db(), c.id);
    // No scope is passed, so each dialog keeps the scope it loaded for its operator.
    EXPECT_FALSE(submit(dialog, c.input.name, c.input.password, c.input.repeat));
    EXPECT_EQ(prompt.texts(), QStringList{c.input.message});
    EXPECT_EQ(operatorTable(), before);
  }
}

HC_ON_BOTH_ENGINES(OperatorDialogTest);

}  // namespace
}  // namespace hc::test
