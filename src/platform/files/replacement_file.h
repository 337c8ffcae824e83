#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace hc {

// A file written beside its target and renamed over it only when complete, so
// a failed write leaves an earlier file of that name whole and never a half
// file. The temporary file is created empty, readable and writable by its user
// only (exports hold names, ID numbers and telephone numbers), and removed
// unless commit() succeeds.
class ReplacementFile {
 public:
  // `alsoProtected` as in refusedWriteTarget(), checked again at commit().
  explicit ReplacementFile(QString target, QStringList alsoProtected = {});
  ~ReplacementFile();
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  // Why nothing can be written (the target is refused, or its folder cannot
  // take a new file), in Chinese and naming the file; nothing when it can.
  std::optional<QString> refusal() const { return refusal_; }
  QString target() const { return target_; }
  // The temporary file to write; empty when refused.
  QString path() const { return path_; }

  // Flushes the temporary file to disk, checks the target once more (it may have
  // become something else meanwhile) and renames the file over it. The refusal
  // or the failure in Chinese, or nothing once the target holds the new file.
  std::optional<QString> commit();

 private:
  QString target_;
  QStringList alsoProtected_;
  QString path_;
  std::optional<QString> refusal_;
  bool committed_ = false;
};

}  // namespace hc
