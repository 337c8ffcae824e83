#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

#include "gui/widgets/prompt.h"

namespace hc::test {

// A Prompt that never shows anything: it records every call in order and
// answers confirmations and file dialogs from queues the test fills. It is
// current from construction until destruction, when the previous one returns.
class ScriptedPrompt : public Prompt {
 public:
  enum class Kind { Information, Warning, Error, Confirm, OpenFile, SaveFile };

  struct Message {
    Kind kind;
    QString text;    // the message, or the dialog title of a file dialog
    QString detail;  // file dialogs: the suggested name (save) or the filter (open)
  };

  ScriptedPrompt();
  ~ScriptedPrompt() override;

  // Next answers, used first in first out.
  void answerConfirm(bool ok);
  void answerFile(const QString& path);
  // Answers once the queues are empty: confirm true (OK), file dialogs "" (cancel).
  void setDefaultConfirm(bool ok);
  void setDefaultFile(const QString& path);

  const QList<Message>& messages() const { return messages_; }
  QStringList texts() const;
  QStringList texts(Kind kind) const;
  QString lastText() const;  // empty when nothing was asked
  void clear();

  void information(QWidget* parent, const QString& text) override;
  void warning(QWidget* parent, const QString& text) override;
  void error(QWidget* parent, const QString& text) override;
  bool confirm(QWidget* parent, const QString& text) override;
  QString openFile(QWidget* parent, const QString& title, const QString& filter) override;
  QString saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                   const QString& filter) override;

 private:
  QString nextFile();

  Prompt* previous_ = nullptr;
  QList<Message> messages_;
  QQueue<bool> confirmAnswers_;
  QQueue<QString> fileAnswers_;
  bool defaultConfirm_ = true;
  QString defaultFile_;
};

}  // namespace hc::test
