/*
 * Drives the batch attribute-rename window, which holds eight line edits in pairs of old and new
 * name, each pair with its own apply and cancel buttons. One test opens a fresh window per cancel
 * button and checks that all fields start empty and that each cancel rejects the dialog without a
 * prompt. The other renames the unit 1单元 across current and archived customers, only after a
 * confirmation. It checks that the window stays open, and that a repeat press reports that no
 * customer has the old name.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "gui/customers/shuxing_biangeng.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

class AttributeRenameWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Seeding is skipped when the base fixture was skipped or failed.
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
  }

  int customersInUnit(const QString& unit) {
    // Counts customers in a unit across both the current and archived tables, with `:u` bound once
    // and used in both subqueries.
    return db()
        .scalar(u"select (select count(*) from 客户资料 where 单元=:u) + (select count(*) from 历史客户资料 where 单元=:u)"_qs,
                {{u"u"_qs, unit}})
        .toInt();
  }

  ScriptedPrompt prompt_;
};

TEST_P(AttributeRenameWindowTest, FieldsOpenEmptyAndEveryCancelClosesTheWindow) {
  for (const char* cancel : {"Button8", "Button4", "Button2", "Button6"}) {
    SCOPED_TRACE(cancel);
    // A new window for each button, so every pass starts from empty fields.
    TFshuxing_biangeng w(db());
    w.show();
    for (QLineEdit* edit : w.findChildren<QLineEdit*>()) EXPECT_EQ(edit->text(), QString()) << edit->objectName().toStdString();
    EXPECT_EQ(w.findChildren<QLineEdit*>().size(), 8);
    auto* button = w.findChild<QPushButton*>(QString::fromLatin1(cancel));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"取消"_qs);
    button->click();
    EXPECT_FALSE(w.isVisible());
    // Each cancel closes by rejecting, not by merely hiding.
    EXPECT_EQ(w.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(prompt_.texts().isEmpty());
}

TEST_P(AttributeRenameWindowTest, TheUnitGroupRenamesOnlyOnceConfirmed) {
  TFshuxing_biangeng w(db());
  w.show();
  w.findChild<QLineEdit*>(u"Edit1"_qs)->setText(u"1单元"_qs);
  w.findChild<QLineEdit*>(u"Edit2"_qs)->setText(u"一单元"_qs);
  auto* apply = w.findChild<QPushButton*>(u"Button1"_qs);

  // The refusal is queued before the press, so the confirmation question is answered "no".
  prompt_.answerConfirm(false);
  apply->click();
  EXPECT_EQ(prompt_.texts(), QStringList{u"确实要成批修改吗？"_qs});
  // Declining leaves all 14 customers, current plus archived, in the old unit.
  EXPECT_EQ(customersInUnit(u"1单元"_qs), 14);

  prompt_.clear();
  prompt_.answerConfirm(true);
  apply->click();
  EXPECT_EQ(prompt_.texts(), (QStringList{u"确实要成批修改吗？"_qs, u"修改完毕"_qs}));
  EXPECT_EQ(customersInUnit(u"1单元"_qs), 0);
  // The same 14 customers now count under the new name, so no row was lost or duplicated.
  EXPECT_EQ(customersInUnit(u"一单元"_qs), 14);
  EXPECT_TRUE(w.isVisible());  // another group may follow

  // A second press finds nothing left to rename.
  prompt_.clear();
  apply->click();
  // The closing quotes in the message enclose the old unit name exactly as typed in Edit1.
  EXPECT_EQ(prompt_.lastText(), u"没有找到单元名称为“1单元”的客户"_qs);
}

}  // namespace

HC_ON_BOTH_ENGINES(AttributeRenameWindowTest);

}  // namespace hc::test
