#include "gui/widgets/prompt.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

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
  box.exec();
  return box.clickedButton() == ok;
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
  return QFileDialog::getOpenFileName(parent, title, QString(), filter, nullptr, kFileDialogOptions);
}

QString Prompt::saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                         const QString& filter) {
  return QFileDialog::getSaveFileName(parent, title, suggestedName, filter, nullptr, kFileDialogOptions);
}

}  // namespace hc
