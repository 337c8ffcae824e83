/*
 * Starts the built program as a separate process with --help, with --version, and with --data plus
 * --help. It checks that each run exits with 0, prints the expected option names or version, and
 * creates neither the default nor the given data folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "engine/core/program_version.h"

namespace hc {
namespace {

struct Answer {
  int code = -1;  // -1: crashed or hung
  QString out;
};

// Runs the built program from a terminal without a display, in the C locale,
// with its data folder pointed at `home` (which does not exist yet).
Answer runProgram(const QStringList& arguments, const QString& home) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Without these the child could find a display and open a window, or pick a locale other than C.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES"})
    env.remove(QString::fromLatin1(name));
  env.insert(u"LANG"_qs, u"C"_qs);
  env.insert(u"HEATCHARGE_HOME"_qs, home);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(HEATCHARGE_PROGRAM), arguments);
  Answer answer;
  // After 30 seconds the process is killed and reaped, and the code stays -1.
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return answer;
  }
  // A crash counts as -1 whatever exit code Qt reports.
  answer.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  answer.out = QString::fromUtf8(p.readAllStandardOutput());
  return answer;
}

TEST(ProgramOptionsTest, HelpAndVersionAnswerAndEndWithoutWindowsOrDataFolder) {
  QTemporaryDir dir;
  const QString home = dir.filePath(u"数据"_qs);
  const QString given = dir.filePath(u"指定"_qs);
  const struct {
    QStringList arguments;
    QStringList printed;
  } cases[] = {
      {{u"--help"_qs}, {u"--data"_qs, u"--help"_qs, u"--version"_qs, u"用法：heatcharge"_qs}},
      {{u"--data"_qs, given, u"--help"_qs}, {u"--data"_qs, u"--version"_qs}},
      {{u"--version"_qs}, {u"heatcharge "_qs + programVersion()}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(u' ').toStdString());
    const Answer answer = runProgram(c.arguments, home);
    EXPECT_EQ(answer.code, 0);
    for (const QString& text : c.printed) EXPECT_TRUE(answer.out.contains(text)) << answer.out.toStdString();
    // Both folders start absent, so this shows the options never created a data folder.
    EXPECT_FALSE(QDir(home).exists());
    EXPECT_FALSE(QDir(given).exists());
  }
}

}  // namespace
}  // namespace hc
