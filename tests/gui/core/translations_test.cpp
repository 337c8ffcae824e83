#include "gui/core/translations.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>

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

// Type, size and date columns of the file dialog's detail list, for each
// entry of the folder it shows.
struct FileListRow {
  QString type;
  QString size;
  QString date;
};

// Notes the detail list of the file dialog that opens next, in `folder`, and cancels it.
void readFileListAndCancel(const QString& folder, QHash<QString, FileListRow>* rows) {
  QTimer::singleShot(0, [folder, rows] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr) << "no Qt file dialog opened";
    dialog->setDirectory(folder);
    auto* list = dialog->findChild<QTreeView*>(u"treeView"_qs);
    ASSERT_NE(list, nullptr);
    // The file list is read in the background.
    QDeadlineTimer deadline(10000);
    while (list->model()->rowCount(list->rootIndex()) < 2 && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
      const auto text = [&](int column) { return model->index(row, column, list->rootIndex()).data().toString(); };
      rows->insert(text(0), {text(2), text(1), text(3)});
    }
    dialog->reject();
  });
}

// The desktop may run in the C locale (LANG=C): the list still speaks Chinese.
TEST_F(ChineseTranslationsTest, TheFileListOfTheFileDialogSpeaksChinese) {
  ASSERT_EQ(Prompt::install(nullptr), nullptr) << "a scripted prompt leaked from another test";
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"往年"_qs));
  QFile file(dir.filePath(u"收费.txt"_qs));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(2048, 'x'));
  file.flush();  // a later write would set the time again
  file.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime);
  file.close();

  QHash<QString, FileListRow> rows;
  readFileListAndCancel(dir.path(), &rows);
  Prompt::current().openFile(nullptr, u"导入"_qs, u"全部文件 (*)"_qs);
  ASSERT_TRUE(rows.contains(u"往年"_qs) && rows.contains(u"收费.txt"_qs)) << rows.keys().join(u' ').toStdString();
  EXPECT_EQ(rows[u"往年"_qs].type, u"文件夹"_qs);
  EXPECT_EQ(rows[u"收费.txt"_qs].type, u"纯文本文档"_qs);
  EXPECT_EQ(rows[u"收费.txt"_qs].size, u"2.00 kB"_qs);
  EXPECT_EQ(rows[u"收费.txt"_qs].date, u"2026/3/5 14:07"_qs);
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
