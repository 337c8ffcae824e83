#pragma once

#include <QString>

class QWidget;

namespace hc {

// The one gateway for message boxes and file dialogs. Windows call
// Prompt::current().warning(this, ...) and so on; tests install a scripted
// double (tests/support/scripted_prompt.h) that records the texts and answers
// without blocking. The base class itself is the real, dialog-showing backend.
class Prompt {
 public:
  Prompt() = default;
  Prompt(const Prompt&) = delete;
  Prompt& operator=(const Prompt&) = delete;
  virtual ~Prompt();

  // The installed backend, or the dialog-showing default when none is.
  static Prompt& current();
  // Makes `prompt` current (not owned; nullptr restores the default) and
  // returns the one it replaces (nullptr when that was the default).
  static Prompt* install(Prompt* prompt);

  // Caption of every box: the firm short name + "供暖收费管理系统";
  // "供暖收费管理系统" until the firm is known.
  static QString caption();
  static void setCaption(const QString& caption);
  static QString captionForFirm(const QString& firmShortName);

  virtual void information(QWidget* parent, const QString& text);
  virtual void warning(QWidget* parent, const QString& text);
  // The standard error box, also for errors no handler caught.
  virtual void error(QWidget* parent, const QString& text);
  // OK/Cancel; true only for OK, so closing the box leaves data unchanged.
  virtual bool confirm(QWidget* parent, const QString& text);
  // The chosen path, or empty when cancelled.
  virtual QString openFile(QWidget* parent, const QString& title, const QString& filter);
  virtual QString saveFile(QWidget* parent, const QString& title,
                           const QString& suggestedName, const QString& filter);
};

}  // namespace hc
