/*
 * Drives the real Prompt dialogs under a running QApplication. Each test calls pressWhenShown
 * before the blocking Prompt call. Its zero-delay timer then fires inside the box's modal loop,
 * writes the caption, width and button texts into a BoxPress, and clicks a button or rejects the
 * box. The tests check that confirm is true only for OK, that a warning offers only OK, and that
 * the box is wide enough for its caption. The caption is process-wide state, so each test that
 * changes it saves it first and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include "gui/widgets/prompt.h"

namespace hc {
namespace {

// Presses the button with `text` on the box that opens next, after noting its
// caption and buttons.
struct BoxPress {
  QString caption;
  QStringList buttons;
  int width = 0;
};

// The single shot must be queued before the blocking Prompt call. It runs once the modal loop
// processes events, and at that point the active modal widget is the box under test. seen must
// outlive the call, which holds because each caller keeps it on the stack across the blocking
// call.
void pressWhenShown(const QString& text, BoxPress* seen) {
  QTimer::singleShot(0, [text, seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // ASSERT_NE inside a lambda returns only from the lambda, not from the test, so nothing is
    // pressed when no box is found.
    ASSERT_NE(box, nullptr);
    seen->caption = box->windowTitle();
    seen->width = box->width();
    for (QAbstractButton* button : box->buttons()) seen->buttons << button->text();
    // An empty text means closing without pressing a button; ConfirmIsTrueOnlyForOk uses it to
    // check that this also counts as false.
    if (text.isEmpty()) {
      box->reject();  // closed with Escape or the window's close button
      return;
    }
    for (QAbstractButton* button : box->buttons())
      if (button->text() == text) button->click();
  });
}

TEST(PromptDialogTest, ConfirmIsTrueOnlyForOk) {
  // A non-null result means a scripted double from another test is still installed, and the real
  // boxes this test drives would never appear.
  ASSERT_EQ(Prompt::install(nullptr), nullptr) << "a scripted prompt leaked from another test";
  const QString saved = Prompt::caption();
  Prompt::setCaption(Prompt::captionForFirm(QStringLiteral("岚泰")));

  struct Case {
    QString press;
    bool expected;
  };
  // There are three cases: OK gives true, Cancel gives false, and closing with no button (an empty
  // press) also gives false.
  for (const Case& c : {Case{QStringLiteral("确定"), true}, Case{QStringLiteral("取消"), false},
                        Case{QString(), false}}) {
    BoxPress seen;
    pressWhenShown(c.press, &seen);
    EXPECT_EQ(Prompt::current().confirm(nullptr, QStringLiteral("确实要退出吗？")), c.expected)
        << c.press.toStdString();
    // captionForFirm appends the program name to the firm's short name, as
    // CaptionIsFirmShortNamePlusProgramName also checks.
    EXPECT_EQ(seen.caption, QStringLiteral("岚泰供暖收费管理系统"));
    EXPECT_EQ(seen.buttons.size(), 2);
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("确定")));
    EXPECT_TRUE(seen.buttons.contains(QStringLiteral("取消")));
  }
  Prompt::setCaption(saved);
}

TEST(PromptDialogTest, MessageBoxHasOnlyOk) {
  BoxPress seen;
  pressWhenShown(QStringLiteral("确定"), &seen);
  Prompt::current().warning(nullptr, QStringLiteral("金额不能为空"));
  EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("确定")});
}

// A short text leaves the box narrow; the title bar still shows the whole
// caption beside its icon and buttons.
TEST(PromptDialogTest, TheBoxIsWideEnoughForItsWholeCaption) {
  const QString saved = Prompt::caption();
  Prompt::setCaption(Prompt::captionForFirm(QStringLiteral("南山区第二热力")));
  BoxPress seen;
  pressWhenShown(QStringLiteral("确定"), &seen);
  Prompt::current().information(nullptr, QStringLiteral("保存成功"));
  const int captionWidth = QFontMetrics(QApplication::font()).horizontalAdvance(seen.caption);
  // 120 pixels is the room this test allows for the title bar's icon and buttons beside the
  // caption text.
  EXPECT_GE(seen.width, captionWidth + 120) << "caption " << captionWidth << ", box " << seen.width;
  Prompt::setCaption(saved);
}

}  // namespace
}  // namespace hc
