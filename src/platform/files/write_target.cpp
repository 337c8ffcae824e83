#include "platform/files/write_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sys/stat.h>

namespace hc {
namespace {

QMutex& registryLock() {
  static QMutex lock;
  return lock;
}

// A list, not a set: two openers of one file each release their own entry.
QStringList& registry() {
  static QStringList paths;
  return paths;
}

// The path with every link on the way resolved, also where the file itself
// does not exist yet (gn.db-wal between sessions, a dangling link).
QString resolvedPath(const QString& path) {
  QString current = QFileInfo(path).absoluteFilePath();
  for (int hops = 0; hops < 40 && QFileInfo(current).isSymLink(); ++hops)
    current = QFileInfo(current).symLinkTarget();
  const QFileInfo info(current);
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + u'/' + info.fileName());
}

bool sameFileOnDisk(const QString& a, const QString& b) {
  struct stat x, y;
  // A hard link is the same file under another name.
  if (::stat(QFile::encodeName(a).constData(), &x) == 0 && ::stat(QFile::encodeName(b).constData(), &y) == 0)
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
  return resolvedPath(a) == resolvedPath(b);
}

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

}  // namespace

void protectFromWriters(const QStringList& paths) {
  QMutexLocker locked(&registryLock());
  for (const QString& path : paths) registry().append(QFileInfo(path).absoluteFilePath());
}

void releaseFromWriters(const QStringList& paths) {
  QMutexLocker locked(&registryLock());
  for (const QString& path : paths) registry().removeOne(QFileInfo(path).absoluteFilePath());
}

std::optional<QString> refusedWriteTarget(const QString& path, const QStringList& alsoProtected) {
  if (path.trimmed().isEmpty()) return u"没有指定文件名。"_qs;
  QStringList guarded = alsoProtected;
  {
    QMutexLocker locked(&registryLock());
    guarded += registry();
  }
  for (const QString& file : guarded)
    if (sameFileOnDisk(path, file))
      return u"不能写入文件 "_qs + shown(path) + u"：这是本系统正在使用的数据库或设置文件，请另选文件名。"_qs;

  struct stat st;
  if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
  if (S_ISDIR(st.st_mode)) return u"不能写入 "_qs + shown(path) + u"：这是一个文件夹，请另选文件名。"_qs;
  return u"不能写入 "_qs + shown(path) + u"：这不是普通文件（设备、管道或套接字），请另选文件名。"_qs;
}

}  // namespace hc
