#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace hc {

// The folder that holds kf.ini, sz.ini, gn.db and temp.db: `--data DIR` on the
// command line, else $HEATCHARGE_HOME, else ~/.local/share/heatcharge.
class DataFolder {
 public:
  explicit DataFolder(QString path) : path_(std::move(path)) {}
  static DataFolder resolve(const QStringList& arguments);

  QString path() const { return path_; }
  QString kfIni() const { return file(u"kf.ini"_qs); }
  QString szIni() const { return file(u"sz.ini"_qs); }
  QString mainDatabase() const { return file(u"gn.db"_qs); }
  QString scratchDatabase() const { return file(u"temp.db"_qs); }
  // The files the program lives on: both databases with the files SQLite keeps
  // beside them, and the ini files. No export or backup may write over them.
  QStringList filesInUse() const;

  // Creates the folder if needed (for its user only, 0700) and proves it can be
  // written; false with a Chinese message otherwise. Private files found wider
  // than owner read and write are narrowed to it.
  bool prepare(QString* error) const;

  // The files a run creates here (temp.db, the WAL companions, backups) belong
  // to whoever runs it, and with owner-only modes the folder's owner could not
  // open them afterwards. So a run by another user, root included, is refused
  // with a message naming the user to run as; nothing when the folder is ours
  // or does not exist yet.
  std::optional<QString> refusalForOtherUser() const;

 private:
  QString file(const QString& name) const;
  QString path_;
};

// Makes an existing file readable and writable by its owner only, when it allows
// more than that; a narrower mode is left alone.
void narrowToOwner(const QString& path);
// Creates `path` empty with owner read and write only (0600), or narrows it as
// above when it exists. Called before SQLite or an ini writer creates the file.
void createPrivateFile(const QString& path);

// Where the shipped files are (buding.db, icons, pictures, report templates):
// $HEATCHARGE_RESOURCES, else resourceFolderOf(the program's folder).
QString resourceFolder();

}  // namespace hc
