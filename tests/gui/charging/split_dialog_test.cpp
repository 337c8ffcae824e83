/*
 * Drives the TFshoufei_tishi payment split dialog through a scripted prompt. prepare sets the
 * amount owed, and each edit to a method box updates the running total in Edit7. Button1 accepts
 * only when every box holds a number and the total does not exceed what is owed.
 */
#include "gui/charging/shoufei_tishi.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "support/scripted_prompt.h"

namespace hc {
namespace {

// Shorthand that turns a decimal text into Money for the expectations.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

TEST(SplitDialog, SumsTheMethodsAndRefusesMoreThanIsOwed) {
  test::ScriptedPrompt prompt;
  TFshoufei_tishi d;
  d.prepare(m("500"));
  d.show();
  EXPECT_EQ(d.windowTitle(), u"收费提示"_qs);
  EXPECT_EQ(d.Edit1->text(), u"500"_qs);
  EXPECT_EQ(d.Edit2->text(), u"500"_qs);
  EXPECT_EQ(d.Edit3->text(), u"0"_qs);
  EXPECT_EQ(d.Edit7->text(), u"500"_qs);
  EXPECT_FALSE(d.Edit1->isEnabled());
  EXPECT_FALSE(d.Edit7->isEnabled());

  // An emptied box is 0 again at once.
  d.Edit4->setText(QString());
  EXPECT_EQ(d.Edit4->text(), u"0"_qs);

  d.Edit3->setText(u"300"_qs);
  // Edit2 still holds 500, so 500 + 300 gives 800.
  EXPECT_EQ(d.Edit7->text(), u"800"_qs);
  d.Button1->click();
  EXPECT_EQ(prompt.lastText(), u"交费金额不能大于欠费金额"_qs);
  EXPECT_TRUE(d.isVisible());

  d.Edit2->setText(u"三百"_qs);
  EXPECT_EQ(d.Edit7->text(), QString());  // no total while a box is not an amount
  d.Button1->click();
  EXPECT_EQ(prompt.lastText(), u"现金支付“三百”不是有效的数字"_qs);
  EXPECT_TRUE(d.isVisible());

  d.Edit2->setText(u"200"_qs);
  d.Edit6->setText(u"0.5"_qs);
  // 200 cash + 300 bank card + 0.5 gives 500.5, which is still half over what is owed.
  EXPECT_EQ(d.Edit7->text(), u"500.5"_qs);
  d.Button1->click();  // 500.5 > 500
  EXPECT_TRUE(d.isVisible());
  d.Edit6->setText(u"0"_qs);
  d.Button1->click();
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.split().cash, m("200"));
  EXPECT_EQ(d.split().bankCard, m("300"));
  EXPECT_EQ(d.split().total(), m("500"));

  // A new split starts over; cancelling leaves nothing to pay.
  d.prepare(m("80"));
  EXPECT_EQ(d.Edit3->text(), u"0"_qs);
  EXPECT_EQ(d.Edit2->text(), u"80"_qs);
  d.show();
  d.Button2->click();
  EXPECT_EQ(d.split().total(), Money());
}

}  // namespace
}  // namespace hc
