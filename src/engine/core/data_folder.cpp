/*
 * Finds the data folder, creates and checks it, and keeps its private files at owner read and
 * write. resolve chooses the path, prepare creates the folder owner-only, proves it writable and
 * narrows the known private files, and refusalForOtherUser compares the folder's owner with the
 * effective user.
 */
#include "engine/core/data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/resource_folder.h"

namespace hc {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Every file of the folder that only its user may read: the database and its
// WAL companions, the scratch database, and the ini files (kf.ini holds the
// server password).
QStringList privateFileNames() {
  QStringList names{u"kf.ini"_qs, u"sz.ini"_qs};
  // Each database brings its -wal and -shm files, so the list holds eight names with the two ini
  // files.
  for (const QString& db : {u"gn.db"_qs, u"temp.db"_qs}) names << db << db + u"-wal"_qs << db + u"-shm"_qs;
  return names;
}

QString userName(uid_t uid) {
  // A uid with no passwd entry is shown as its number.
  if (const passwd* entry = ::getpwuid(uid)) return QString::fromLocal8Bit(entry->pw_name);
  return QString::number(uid);
}

}  // namespace

void narrowToOwner(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st;
  // Missing paths and anything but a regular file are skipped.
  if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return;
  const mode_t mode = st.st_mode & 07777;
  // Only owner bits already set are kept: 0644 becomes 0600, 0755 becomes 0600, and 0400 is left
  // as it is.
  if ((mode & ~kOwnerOnly) != 0) ::chmod(native.constData(), mode & kOwnerOnly);
}

void createPrivateFile(const QString& path) {
  // Created with its final mode, so no other user can open it even for a moment.
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
  if (fd >= 0) {
    ::close(fd);
    return;
  }
  narrowToOwner(path);
}

DataFolder DataFolder::resolve(const QStringList& arguments) {
  const qsizetype i = arguments.indexOf(u"--data"_qs);
  // A trailing --data with no folder after it is ignored, and the search goes on to the
  // environment.
  if (i >= 0 && i + 1 < arguments.size()) return DataFolder(QDir(arguments[i + 1]).absolutePath());
  const QString home = qEnvironmentVariable("HEATCHARGE_HOME");
  if (!home.isEmpty()) return DataFolder(QDir(home).absolutePath());
  return DataFolder(QDir::home().filePath(u".local/share/heatcharge"_qs));
}

QString DataFolder::file(const QString& name) const { return QDir(path_).filePath(name); }

QStringList DataFolder::filesInUse() const {
  QStringList files{kfIni(), szIni()};
  for (const QString& db : {mainDatabase(), scratchDatabase()})
    for (const QString& suffix : {QString(), u"-wal"_qs, u"-shm"_qs, u"-journal"_qs}) files << db + suffix;
  return files;
}

bool DataFolder::prepare(QString* error) const {
  if (!QFileInfo(path_).isDir()) {
    // For this user alone: the folder holds the database and the server password.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QDir().mkdir(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!QFileInfo(path_).isDir()) {  // another program may have made it meanwhile
      if (error)
        *error = u"无法创建数据文件夹 %1，请修改其上级文件夹的权限，或用 --data 指定其他文件夹。"_qs.arg(path_);
      return false;
    }
  }
  // The probe file is removed when `probe` goes out of scope, so the check leaves nothing behind.
  QTemporaryFile probe(QDir(path_).filePath(u"写入检查_XXXXXX"_qs));
  if (!probe.open()) {
    if (error)
      *error = u"数据文件夹 %1 不能写入，请修改该文件夹的权限，使当前用户可以读写，或用 --data 指定其他文件夹。"_qs.arg(
          path_);
    return false;
  }
  for (const QString& name : privateFileNames()) narrowToOwner(file(name));
  return true;
}

std::optional<QString> DataFolder::refusalForOtherUser() const {
  struct stat st;
  // A folder that cannot be stat'ed, such as one not created yet, is not refused.
  if (::stat(QFile::encodeName(path_).constData(), &st) != 0 || st.st_uid == ::geteuid()) return std::nullopt;
  const QString owner = userName(st.st_uid);
  return u"数据文件夹 %1 属于用户 %2，当前用户是 %3：请以用户 %2 运行（例如 runuser -u %2 -- …），"
         u"否则新建的文件将属于当前用户，用户 %2 的程序将无法打开"_qs.arg(path_, owner, userName(::geteuid()));
}

QString resourceFolderOf(const QString& programFolder) {
  const QDir program(programFolder);
  const QString beside = program.filePath(u"resources"_qs);
  // A resources folder beside the program comes first; otherwise ../share/heatcharge relative to
  // it is used.
  if (QFileInfo(beside).isDir()) return beside;
  return QDir::cleanPath(program.filePath(u"../share/heatcharge"_qs));
}

QString resourceFolder() {
  const QString fromEnv = qEnvironmentVariable("HEATCHARGE_RESOURCES");
  if (!fromEnv.isEmpty()) return fromEnv;
  return resourceFolderOf(QCoreApplication::applicationDirPath());
}

}  // namespace hc
