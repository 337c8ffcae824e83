/*
 * Writes a file under a hidden temporary name in the target's folder and renames it over the
 * target. The constructor checks the target and creates that file, and keeps a refusal if either
 * step fails. Callers write to path(); commit() then checks again, syncs and renames. Until commit
 * succeeds, the destructor deletes the temporary file and its SQLite companions.
 */
#include "platform/files/replacement_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

#include "platform/db/sqlite_copy.h"
#include "platform/files/write_target.h"

namespace hc {
namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// Created with owner-only rights from the start; the name stays ours until
// commit() renames or the destructor removes it.
QString createBeside(const QString& target) {
  // The file sits beside the target so rename() stays on one file system; a target gn.db gets
  // .gn.db. plus six random characters.
  QTemporaryFile file(QFileInfo(target).absolutePath() + u"/."_qs + QFileInfo(target).fileName() + u".XXXXXX"_qs);
  if (!file.open()) return {};
  file.setAutoRemove(false);
  return file.fileName();
}

void removeWithCompanions(const QString& path) {
  // A SQLite copy may leave its journal beside the file it wrote.
  for (const QString& suffix : {QString(), u"-journal"_qs, u"-wal"_qs, u"-shm"_qs}) QFile::remove(path + suffix);
}

}  // namespace

ReplacementFile::ReplacementFile(QString target, QStringList alsoProtected)
    : target_(QFileInfo(target).absoluteFilePath()), alsoProtected_(std::move(alsoProtected)) {
  refusal_ = refusedWriteTarget(target_, alsoProtected_);
  if (refusal_) return;
  path_ = createBeside(target_);
  if (path_.isEmpty())
    refusal_ = u"无法写入文件 "_qs + shown(target_) + u"：文件夹 "_qs + shown(QFileInfo(target_).absolutePath()) +
               u" 不存在或没有写入权限。"_qs;
}

ReplacementFile::~ReplacementFile() {
  if (!committed_ && !path_.isEmpty()) removeWithCompanions(path_);
}

std::optional<QString> ReplacementFile::commit() {
  if (refusal_) return refusal_;
  if (const auto refused = refusedWriteTarget(target_, alsoProtected_)) return refused;
  for (const QString& suffix : {u"-journal"_qs, u"-wal"_qs, u"-shm"_qs}) QFile::remove(path_ + suffix);
  if (!syncToDisk(path_)) return u"文件 "_qs + shown(target_) + u" 无法写入磁盘。"_qs;
  if (std::rename(QFile::encodeName(path_).constData(), QFile::encodeName(target_).constData()) != 0)
    return u"无法写入文件 "_qs + shown(target_) + u"。"_qs;
  committed_ = true;
  // Syncing the folder makes the rename itself reach disk; the file is already in place, so a
  // failure here is ignored.
  syncToDisk(QFileInfo(target_).absolutePath());
  return std::nullopt;
}

}  // namespace hc
