/*
 * Backs up a PostgreSQL catalogue by running pg_dump as a child process. backupServerDatabase
 * finds the program, lets ReplacementFile give it a path beside the target, and runs it with
 * pgDumpArguments and pgDumpEnvironment. The dump replaces the target only after a clean exit and
 * a non-empty file. Every failure returns a BackupResult whose message starts with 备份失败：.
 */
#include "engine/admin/server_backup.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QVersionNumber>
#include <algorithm>
#include <climits>

#include "platform/files/replacement_file.h"

namespace hc {
namespace {

// pg_dump reads a --dbname holding "=" as a connection string; quoting the name
// as dbname='…' keeps a catalogue name from ever adding other settings.
QString quotedDatabaseName(QString name) {
  name.replace(u'\\', u"\\\\"_qs).replace(u'\'', u"\\'"_qs);
  return u"dbname='"_qs + name + u'\'';
}

// Masks the password wherever pg_dump's error text echoes it, since that text goes into the
// returned message.
QString withoutPassword(QString text, const QString& password) {
  if (!password.isEmpty()) text.replace(password, u"******"_qs);
  return text;
}

BackupResult failed(const QString& why) { return {false, u"备份失败："_qs + why}; }

BackupResult runPgDump(const QString& program, const ConnectionSettings& settings, const QString& dumpFile,
                       std::chrono::milliseconds timeout) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(pgDumpArguments(settings, dumpFile));
  process.setProcessEnvironment(pgDumpEnvironment(settings));
  process.setStandardInputFile(QProcess::nullDevice());
  process.start();
  if (!process.waitForStarted())
    return failed(u"无法启动 pg_dump（%1）。"_qs.arg(process.errorString()));
  // waitForFinished takes an int of milliseconds, so a longer timeout is clamped to INT_MAX (about
  // 24.8 days); a timed-out dump is killed and reaped before returning.
  if (!process.waitForFinished(static_cast<int>(std::min<qint64>(timeout.count(), INT_MAX)))) {
    process.kill();
    process.waitForFinished();
    return failed(u"pg_dump 在 %1 分钟内没有完成，已中止。"_qs.arg(timeout.count() / 60000));
  }
  const QString errors =
      withoutPassword(QString::fromLocal8Bit(process.readAllStandardError()).trimmed(), settings.password);
  // A crash is checked before the exit code, which means nothing after an abnormal exit.
  if (process.exitStatus() != QProcess::NormalExit)
    return failed(errors.isEmpty() ? u"pg_dump 异常退出。"_qs : errors);
  if (process.exitCode() != 0)
    return failed(errors.isEmpty() ? u"pg_dump 返回错误代码 %1。"_qs.arg(process.exitCode()) : errors);
  return {true, {}};
}

}  // namespace

QString findPgDump() {
  const QString onPath = QStandardPaths::findExecutable(u"pg_dump"_qs);
  if (!onPath.isEmpty()) return onPath;
  // Falls back to /usr/lib/postgresql/<version>/bin; QVersionNumber compares numerically, so 16
  // beats 9.
  const QDir versions(u"/usr/lib/postgresql"_qs);
  QString newest;
  QVersionNumber newestVersion;
  for (const QString& version : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QFileInfo candidate(versions.filePath(version + u"/bin/pg_dump"_qs));
    const QVersionNumber number = QVersionNumber::fromString(version);
    if (candidate.isExecutable() && (newest.isEmpty() || number > newestVersion)) {
      newest = candidate.filePath();
      newestVersion = number;
    }
  }
  return newest;
}

QStringList pgDumpArguments(const ConnectionSettings& settings, const QString& file) {
  // The --option=value form: a value starting with "-" is never taken for an option.
  QStringList args{u"--format=custom"_qs, u"--no-password"_qs, u"--file="_qs + file};
  if (!settings.host.isEmpty()) args << u"--host="_qs + settings.host;
  // The port is always passed, the host and user only when set; unset ones leave pg_dump its own
  // defaults.
  args << u"--port="_qs + QString::number(settings.port);
  if (!settings.user.isEmpty()) args << u"--username="_qs + settings.user;
  args << u"--dbname="_qs + quotedDatabaseName(settings.database);
  return args;
}

QProcessEnvironment pgDumpEnvironment(const ConnectionSettings& settings) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The password travels in PGPASSWORD, not in the argument list; with --no-password and stdin on
  // the null device, pg_dump fails rather than prompting.
  if (!settings.password.isEmpty()) env.insert(u"PGPASSWORD"_qs, settings.password);
  // An unreachable server should fail within a minute, not hang the backup.
  if (!env.contains(u"PGCONNECT_TIMEOUT"_qs)) env.insert(u"PGCONNECT_TIMEOUT"_qs, u"30"_qs);
  return env;
}

BackupResult backupServerDatabase(const ConnectionSettings& settings, const QString& file,
                                  std::chrono::milliseconds timeout) {
  const QString program = findPgDump();
  if (program.isEmpty()) return failed(u"找不到备份程序 pg_dump，请安装 PostgreSQL 客户端。"_qs);

  // pg_dump writes beside the target; the dump replaces it only when complete.
  ReplacementFile partial(file);
  if (const auto refused = partial.refusal()) return failed(*refused);
  const BackupResult dumped = runPgDump(program, settings, partial.path(), timeout);
  if (!dumped.ok) return dumped;
  // A missing or zero-size file counts as failed even after exit code 0, and it is not committed
  // over the target.
  if (QFileInfo(partial.path()).size() <= 0) return failed(u"pg_dump 没有写出任何数据。"_qs);
  if (const auto notWritten = partial.commit()) return failed(*notWritten);
  return {true, u"备份成功！！"_qs};
}

}  // namespace hc
