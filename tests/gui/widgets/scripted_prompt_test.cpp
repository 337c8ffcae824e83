/*
 * Checks the ScriptedPrompt test double that GUI tests use in place of the real dialogs.
 * Constructing one makes it Prompt::current(). It records each call in order with its kind, text
 * and detail. It answers confirm and file questions from queues filled beforehand. When a queue is
 * empty, confirm falls back to OK and file dialogs fall back to an empty path, meaning cancelled.
 * Destroying a double restores the prompt that was current before it, so doubles can nest.
 */
#include <gtest/gtest.h>

#include "gui/widgets/prompt.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

using test::ScriptedPrompt;
using Kind = ScriptedPrompt::Kind;

TEST(ScriptedPromptTest, RecordsEveryCallInOrderAndAnswersFromQueues) {
  ScriptedPrompt prompt;
  prompt.answerConfirm(false);
  // The one queued path is used up by the first file dialog, openFile, so saveFile later finds the
  // queue empty.
  prompt.answerFile(QStringLiteral("/tmp/a.xlsx"));
  Prompt& current = Prompt::current();

  current.information(nullptr, QStringLiteral("保存成功"));
  EXPECT_FALSE(current.confirm(nullptr, QStringLiteral("确实要删除吗？")));
  EXPECT_TRUE(current.confirm(nullptr, QStringLiteral("再次确认")));  // queue empty: default OK
  current.warning(nullptr, QStringLiteral("金额不能为空"));
  current.error(nullptr, QStringLiteral("交费失败,错误提示：x"));
  EXPECT_EQ(current.openFile(nullptr, QStringLiteral("打开"), QStringLiteral("*.xlsx")),
            QStringLiteral("/tmp/a.xlsx"));
  EXPECT_EQ(current.saveFile(nullptr, QStringLiteral("另存"), QStringLiteral("欠费.xlsx"), {}),
            QString());  // queue empty: cancelled

  ASSERT_EQ(prompt.messages().size(), 7);
  const QList<Kind> kinds{Kind::Information, Kind::Confirm, Kind::Confirm, Kind::Warning,
                          Kind::Error,       Kind::OpenFile, Kind::SaveFile};
  for (int i = 0; i < kinds.size(); ++i) EXPECT_EQ(prompt.messages()[i].kind, kinds[i]) << i;
  // detail holds the file name proposed to saveFile, its third argument, kept apart from the
  // dialog title that is recorded as its text.
  EXPECT_EQ(prompt.messages()[6].detail, QStringLiteral("欠费.xlsx"));
  EXPECT_EQ(prompt.texts(Kind::Confirm),
            (QStringList{QStringLiteral("确实要删除吗？"), QStringLiteral("再次确认")}));
  EXPECT_EQ(prompt.lastText(), QStringLiteral("另存"));
}

TEST(ScriptedPromptTest, DefaultConfirmCanBeCancel) {
  ScriptedPrompt prompt;
  // setDefaultConfirm changes what confirm answers once its queue is empty.
  prompt.setDefaultConfirm(false);
  EXPECT_FALSE(Prompt::current().confirm(nullptr, QStringLiteral("确实要退出吗？")));
}

TEST(ScriptedPromptTest, NestedDoublesRestoreThePreviousOnDestruction) {
  ScriptedPrompt outer;
  {
    ScriptedPrompt inner;
    Prompt::current().information(nullptr, QStringLiteral("内"));
    EXPECT_EQ(inner.texts(), QStringList{QStringLiteral("内")});
  }
  Prompt::current().information(nullptr, QStringLiteral("外"));
  EXPECT_EQ(outer.texts(), QStringList{QStringLiteral("外")});
}

TEST(PromptTest, CaptionIsFirmShortNamePlusProgramName) {
  // The caption is process-wide, so it is saved here and put back at the end of the test.
  const QString saved = Prompt::caption();
  EXPECT_EQ(Prompt::captionForFirm(QStringLiteral("岚泰")), QStringLiteral("岚泰供暖收费管理系统"));
  Prompt::setCaption(Prompt::captionForFirm(QStringLiteral("热力")));
  EXPECT_EQ(Prompt::caption(), QStringLiteral("热力供暖收费管理系统"));
  Prompt::setCaption(saved);
}

}  // namespace
}  // namespace hc
