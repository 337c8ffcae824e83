#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace hc::test {

struct BatchOutput {
  int code = -1;  // -1: crashed or did not end
  QString out;
  QString err;
};

// Runs the built heatcharge-batch the way a timer does: no terminal, no
// HEATCHARGE_HOME, the password and any further variables ("NAME=value") in
// the environment. Waits at most two minutes.
inline BatchOutput runBatchProgram(const QString& program, const QStringList& args, const QString& password,
                                   const QStringList& extraEnvironment = {}) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("HEATCHARGE_HOME"));
  env.insert(QStringLiteral("HEATCHARGE_PASSWORD"), password);
  for (const QString& kv : extraEnvironment) env.insert(kv.section(u'=', 0, 0), kv.section(u'=', 1));
  p.setProcessEnvironment(env);
  p.start(program, args);
  BatchOutput r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

}  // namespace hc::test
