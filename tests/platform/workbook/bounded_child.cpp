/*
 * Runs a piece of work in a forked child that has a cap on its address space and a time alarm,
 * then reports how the work ended. The child sets its limits, runs the work, writes its text to a
 * pipe and exits with code 0, 1 or 2. The parent drains the pipe before it waits, then maps the
 * exit code to an End value. Any other code, or death by a signal, counts as Killed.
 */
#include "bounded_child.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <new>

#include "platform/workbook/workbook_error.h"

namespace hc::test {

namespace {

// The address space the process holds now, from /proc/self/status (kB).
rlim_t currentAddressSpace() {
  QFile status(QStringLiteral("/proc/self/status"));
  // If the file cannot be read, the limit becomes only the requested growth, with no allowance for
  // what is already mapped.
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmSize:")) return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
  return 0;
}

void writeAll(int fd, const QByteArray& bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    // A failed or zero-length write gives up, and the parent then reads a shorter text.
    if (wrote <= 0) return;
    done += wrote;
  }
}

[[noreturn]] void childMain(const std::function<QString()>& work, int megabytes, int seconds,
                            int fd) {
  // The limit is relative to the child's current size: asking for 256 MB while 500 MB are mapped
  // caps the child at 756 MB.
  const rlim_t limit = currentAddressSpace() + rlim_t(megabytes) * 1024 * 1024;
  const rlimit bound{limit, limit};
  // Exit code 9 is not one of 0, 1 or 2, so the parent reports it as Killed.
  if (setrlimit(RLIMIT_AS, &bound) != 0) _exit(9);
  // SIGALRM's default action ends the process, so a child that overruns the time does not exit
  // normally, and the parent returns the default Killed outcome.
  alarm(unsigned(seconds));
  int code = 0;
  QByteArray text;
  try {
    text = work().toUtf8();
  } catch (const WorkbookError& error) {
    code = 1;
    text = error.message().toUtf8();
  } catch (const std::bad_alloc&) {
    // Running out of memory under the cap leaves text empty and reports code 2.
    code = 2;
  }
  writeAll(fd, text);
  // _exit skips the destructors and exit handlers inherited from the parent process.
  _exit(code);
}

}  // namespace

ChildOutcome runBounded(const std::function<QString()>& work, int megabytes, int seconds) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    childMain(work, megabytes, seconds, pipeEnds[1]);
  }
  close(pipeEnds[1]);
  QByteArray text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) text.append(buffer, got);
  close(pipeEnds[0]);
  int status = 0;
  // If the fork failed, the write end is already closed and the read ends at once, and the default
  // Killed outcome is returned.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return {};

  ChildOutcome outcome;
  outcome.text = QString::fromUtf8(text);
  switch (WEXITSTATUS(status)) {
    case 0:
      outcome.end = ChildOutcome::End::Returned;
      break;
    case 1:
      outcome.end = ChildOutcome::End::Refused;
      break;
    case 2:
      outcome.end = ChildOutcome::End::OutOfMemory;
      break;
    default:
      outcome.end = ChildOutcome::End::Killed;
  }
  return outcome;
}

}  // namespace hc::test
