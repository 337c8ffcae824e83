/*
 * Stands in for the installed Prompt for as long as it lives: the constructor installs it and
 * keeps whatever Prompt::install hands back, and the destructor reinstalls that one. Every call is
 * appended to one ordered message list. Confirm and the two file dialogs answer from their own
 * queue and fall back to the default once that queue runs dry.
 */
#include "support/scripted_prompt.h"

namespace hc::test {

ScriptedPrompt::ScriptedPrompt() : previous_(Prompt::install(this)) {}

ScriptedPrompt::~ScriptedPrompt() { Prompt::install(previous_); }

void ScriptedPrompt::answerConfirm(bool ok) { confirmAnswers_.enqueue(ok); }

void ScriptedPrompt::answerFile(const QString& path) { fileAnswers_.enqueue(path); }

void ScriptedPrompt::setDefaultConfirm(bool ok) { defaultConfirm_ = ok; }

void ScriptedPrompt::setDefaultFile(const QString& path) { defaultFile_ = path; }

QStringList ScriptedPrompt::texts() const {
  QStringList result;
  for (const Message& message : messages_) result << message.text;
  return result;
}

QStringList ScriptedPrompt::texts(Kind kind) const {
  QStringList result;
  for (const Message& message : messages_)
    if (message.kind == kind) result << message.text;
  return result;
}

QString ScriptedPrompt::lastText() const {
  return messages_.isEmpty() ? QString() : messages_.last().text;
}

// Only the record is emptied; queued answers and defaults stay as they are.
void ScriptedPrompt::clear() { messages_.clear(); }

void ScriptedPrompt::information(QWidget*, const QString& text) {
  messages_.append({Kind::Information, text, {}});
}

void ScriptedPrompt::warning(QWidget*, const QString& text) {
  messages_.append({Kind::Warning, text, {}});
}

void ScriptedPrompt::error(QWidget*, const QString& text) {
  messages_.append({Kind::Error, text, {}});
}

bool ScriptedPrompt::confirm(QWidget*, const QString& text) {
  messages_.append({Kind::Confirm, text, {}});
  // Queued answers go first: after answerConfirm(false), the first confirm returns false and the
  // second returns defaultConfirm_.
  return confirmAnswers_.isEmpty() ? defaultConfirm_ : confirmAnswers_.dequeue();
}

QString ScriptedPrompt::openFile(QWidget*, const QString& title, const QString& filter) {
  messages_.append({Kind::OpenFile, title, filter});
  return nextFile();
}

QString ScriptedPrompt::saveFile(QWidget*, const QString& title, const QString& suggestedName,
                                 const QString&) {
  // The filter is not recorded; detail carries the suggested name instead.
  messages_.append({Kind::SaveFile, title, suggestedName});
  return nextFile();
}

QString ScriptedPrompt::nextFile() {
  return fileAnswers_.isEmpty() ? defaultFile_ : fileAnswers_.dequeue();
}

}  // namespace hc::test
