#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QString>

namespace hc::batch {

// Where a run speaks: the summary and JSON on standard output, errors and
// notes on standard error, a progress line only when standard error is a terminal.
class Console {
 public:
  Console();

  bool onTerminal() const { return terminal_; }

  void summary(const QString& line);
  void error(const QString& line);
  // Shown on a terminal only: what a script does not read.
  void note(const QString& line);
  void json(const QJsonObject& object);

  // A progress line that appears once the work has taken a second, rewritten
  // in place; nothing when not on a terminal.
  void progress(const QString& label, qint64 done, qint64 total);
  void endProgress();

  // Asks on the terminal without echo; false when there is no terminal.
  bool askSecret(const QString& prompt, QString* secret);

 private:
  bool terminal_ = false;
  QElapsedTimer started_;
  qint64 lastShownMs_ = -1;
  bool progressShown_ = false;
};

// A secret from the environment variable `name` (then removed from the
// environment, so no child program inherits it), else asked on the terminal.
// False when neither gives one.
bool readSecret(Console& console, const char* name, const QString& prompt, QString* secret);

}  // namespace hc::batch
