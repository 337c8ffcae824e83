/*
 * Console prints each line as UTF-8 followed by a newline and flushes it at once. summary and json
 * go to standard output, while error and note go to standard error. note and progress are shown
 * only when standard error was a terminal at construction. The progress line is redrawn in place
 * with a carriage return and an erase-to-end escape, and each other output first calls endProgress
 * so that a line never lands on top of it. readSecret takes a secret from the environment first
 * and only otherwise asks on /dev/tty with echo off.
 */
#include "batch/console.h"

#include <QJsonDocument>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace hc::batch {
namespace {

// The flush sends each line out immediately, even when the stream is a pipe or file that would
// otherwise buffer it.
void writeLine(FILE* stream, const QString& line) {
  const QByteArray utf8 = line.toUtf8();
  std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

// The terminal test is made once, and the timer starts here, so progress's one-second delay counts
// from the Console's construction.
Console::Console() : terminal_(::isatty(STDERR_FILENO) == 1) { started_.start(); }

void Console::summary(const QString& line) {
  endProgress();
  writeLine(stdout, line);
}

void Console::error(const QString& line) {
  endProgress();
  writeLine(stderr, line);
}

void Console::note(const QString& line) {
  if (!terminal_) return;
  endProgress();
  writeLine(stderr, line);
}

void Console::json(const QJsonObject& object) {
  endProgress();
  const QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
  std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
  std::fflush(stdout);
}

void Console::progress(const QString& label, qint64 done, qint64 total) {
  if (!terminal_) return;
  const qint64 now = started_.elapsed();
  // Quick work shows nothing, and the line is rewritten a few times a second at most.
  if (now < 1000 || (lastShownMs_ >= 0 && now - lastShownMs_ < 200 && done < total)) return;
  // For example, a line shown at 1500 ms makes a call at 1600 ms return early unless done has
  // reached total, so the final count still appears.
  lastShownMs_ = now;
  // A total of 0 or less shows the label alone, without counts.
  const QString line = total > 0 ? u"\r%1 %2/%3"_qs.arg(label, QString::number(done), QString::number(total)) : u"\r%1"_qs.arg(label);
  const QByteArray utf8 = line.toUtf8();
  std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
  std::fputs("\x1b[K", stderr);  // clear what a longer line left behind
  std::fflush(stderr);
  progressShown_ = true;
}

// The carriage return and erase leave the cursor at column 0 of a blank line for the next output.
void Console::endProgress() {
  if (!progressShown_) return;
  std::fputs("\r\x1b[K", stderr);
  std::fflush(stderr);
  progressShown_ = false;
}

bool Console::askSecret(const QString& prompt, QString* secret) {
  // /dev/tty is opened instead of standard input, so the question works even when input is
  // redirected; with no controlling terminal the open fails and false is returned.
  const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty < 0) return false;
  const QByteArray question = prompt.toUtf8();
  if (::write(tty, question.constData(), size_t(question.size())) < 0) {
    ::close(tty);
    return false;
  }
  termios saved{};
  // When the terminal attributes cannot be read, the answer is still read, but with echo on.
  const bool canHide = ::tcgetattr(tty, &saved) == 0;
  if (canHide) {
    termios hidden = saved;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(tty, TCSAFLUSH, &hidden);
  }
  QByteArray typed;
  char c = 0;
  while (::read(tty, &c, 1) == 1 && c != '\n' && c != '\r') typed.append(c);
  // Echo is restored before the newline is written, because the Enter that was typed was not
  // echoed.
  if (canHide) ::tcsetattr(tty, TCSAFLUSH, &saved);
  (void)!::write(tty, "\n", 1);
  ::close(tty);
  *secret = QString::fromUtf8(typed);
  // This overwrites the raw typed bytes once they have been converted into the secret.
  typed.fill('\0');
  return true;
}

bool readSecret(Console& console, const char* name, const QString& prompt, QString* secret) {
  // The environment variable wins over the terminal, and it is removed right after it is read.
  if (qEnvironmentVariableIsSet(name)) {
    *secret = qEnvironmentVariable(name);
    qunsetenv(name);
    return true;
  }
  return console.askSecret(prompt, secret);
}

}  // namespace hc::batch
