#include "gui/core/translations.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include "gui/widgets/prompt.h"

namespace hc {
namespace {

// Loads what the program loads at start; afterwards the runner gets Qt's
// English texts and its own locale back, so no other test depends on order.
class ChineseTranslationsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(loadChineseTranslations(*qApp)); }
  void TearDown() override {
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
    QLocale::setDefault(previousLocale_);
  }

 private:
  QLocale previousLocale_;
};

struct FileDialogTexts {
  QStringList labels;
  QString acceptButton;
};

// Notes the texts of the file dialog that opens next and cancels it.
void readAndCancelFileDialog(FileDialogTexts* seen) {
  QTimer::singleShot(0, [seen] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no Qt file dialog opened";
    for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
      seen->labels << dialog->findChild<QLabel*>(QString::fromLatin1(name))->text();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    seen->acceptButton = buttons->button(QDialogButtonBox::Save)->text();
    dialog->reject();
  });
}

TEST_F(ChineseTranslationsTest, TheFileDialogOfThePromptSpeaksChinese) {
  ASSERT_EQ(Prompt::install(nullptr), nullptr) << "a scripted prompt leaked from another test";
  FileDialogTexts seen;
  readAndCancelFileDialog(&seen);
  EXPECT_TRUE(Prompt::current().saveFile(nullptr, u"导出"_qs, u"收费标准.xlsx"_qs, u"Excel文件 (*.xlsx)"_qs).isEmpty());
  EXPECT_EQ(seen.labels, (QStringList{u"查找范围："_qs, u"文件名称(&N)："_qs, u"文件类型："_qs}));
  EXPECT_EQ(seen.acceptButton, u"保存(&S)"_qs);
}

TEST_F(ChineseTranslationsTest, CalendarAndContextMenuSpeakChinese) {
  QCalendarWidget calendar;
  calendar.setCurrentPage(2024, 12);
  EXPECT_EQ(calendar.findChild<QToolButton*>(u"qt_calendar_monthbutton"_qs)->text(), u"十二月"_qs);
  const QAbstractItemModel* days = calendar.findChild<QTableView*>(u"qt_calendar_calendarview"_qs)->model();
  EXPECT_EQ(days->index(0, 1).data().toString(), u"周日"_qs);

  QLineEdit edit;
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  QStringList actions;
  for (const QAction* a : menu->actions())
    if (!a->isSeparator()) actions << a->text().section(u'\t', 0, 0);
  EXPECT_EQ(actions.mid(0, 6), (QStringList{u"撤消(&U)"_qs, u"重做(&R)"_qs, u"剪切(&T)"_qs, u"复制(&C)"_qs,
                                            u"粘贴(&P)"_qs, u"删除"_qs}));
}

}  // namespace
}  // namespace hc
