#include "gui/widgets/prompt.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "gui/widgets/file_dialog_columns.h"
#include "gui/widgets/screen_fit.h"

namespace hc {

namespace {

const QString kProgramName = QStringLiteral("供暖收费管理系统");

// Qt's own file dialog on every desktop: it speaks the program's language
// (Chinese) whatever the desktop's file chooser would.
constexpr QFileDialog::Options kFileDialogOptions = QFileDialog::DontUseNativeDialog;

Prompt*& installed() {
  static Prompt* prompt = nullptr;
  return prompt;
}

QString& captionText() {
  static QString text = kProgramName;
  return text;
}

// Room the title bar takes beside the caption: the window icon and the
// close, minimise and maximise buttons.
constexpr int kTitleBarControls = 150;

// Qt sizes a message box by its text and leaves too little room for a long
// caption, which the title bar then cuts; a strut in the box's layout makes the
// box wide enough for the whole caption.
void keepCaptionWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const int width = std::min(box.fontMetrics().horizontalAdvance(box.windowTitle()) + kTitleBarControls,
                             usableScreenSize(&box).width());
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                grid->columnCount());
}

// A plain box with the system caption and a Chinese "确定" (and "取消"); returns
// whether "确定" was pressed.
bool showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text, bool withCancel) {
  QMessageBox box(icon, Prompt::caption(), text, QMessageBox::NoButton, parent);
  QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
  if (withCancel) {
    QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setEscapeButton(cancel);
  } else {
    box.setEscapeButton(ok);
  }
  box.setDefaultButton(ok);
  keepCaptionWhole(box);
  box.exec();
  return box.clickedButton() == ok;
}

// The chosen path, or empty when cancelled.
QString runFileDialog(QWidget* parent, const QString& title, const QString& start, const QString& filter,
                      QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, title, start, filter);
  dialog.setOptions(kFileDialogOptions);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setProxyModel(new FileDialogColumns(&dialog));
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.selectedFiles().value(0);
}

}  // namespace

Prompt::~Prompt() {
  if (installed() == this) installed() = nullptr;
}

Prompt& Prompt::current() {
  static Prompt dialogs;
  return installed() ? *installed() : dialogs;
}

Prompt* Prompt::install(Prompt* prompt) {
  Prompt* previous = installed();
  installed() = prompt;
  return previous;
}

QString Prompt::caption() { return captionText(); }

void Prompt::setCaption(const QString& caption) { captionText() = caption; }

QString Prompt::captionForFirm(const QString& firmShortName) {
  return firmShortName + kProgramName;
}

void Prompt::information(QWidget* parent, const QString& text) {
  showBox(parent, QMessageBox::Information, text, false);
}

void Prompt::warning(QWidget* parent, const QString& text) {
  showBox(parent, QMessageBox::Warning, text, false);
}

void Prompt::error(QWidget* parent, const QString& text) {
  showBox(parent, QMessageBox::Critical, text, false);
}

bool Prompt::confirm(QWidget* parent, const QString& text) {
  return showBox(parent, QMessageBox::Question, text, true);
}

QString Prompt::openFile(QWidget* parent, const QString& title, const QString& filter) {
  return runFileDialog(parent, title, QString(), filter, QFileDialog::AcceptOpen);
}

QString Prompt::saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                         const QString& filter) {
  return runFileDialog(parent, title, suggestedName, filter, QFileDialog::AcceptSave);
}

}  // namespace hc
