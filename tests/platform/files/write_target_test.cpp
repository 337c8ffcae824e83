/*
 * Tests the guards on files the program writes. refusedWriteTarget takes a path and the files in
 * use, and returns a refusal text, or nothing when writing is allowed. It sees through ..,
 * symbolic links and hard links to those files, and it refuses folders and anything that is not a
 * regular file. protectFromWriters and releaseFromWriters register files, and each protect needs
 * its own release. ReplacementFile writes into a side file at path(), and only commit() puts it
 * over the target; without a commit, the target and its folder are left as they were.
 */
#include "platform/files/write_target.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/replacement_file.h"

namespace hc {
namespace {

class WriteTargetTest : public ::testing::Test {
 protected:
  QString pathOf(const QString& name) const { return dir.filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) const {
    QFile file(pathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  QByteArray read(const QString& name) const {
    QFile file(pathOf(name));
    // A missing file reads as "(missing)", so a failed comparison shows that rather than empty
    // bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                      QDir::Name);
  }

  QTemporaryDir dir;
};

TEST_F(WriteTargetTest, TheFilesInUseUnderAnyNameAndWhatIsNotARegularFileAreRefused) {
  const QString live = write(u"gn.db"_qs, "live");
  const QString wal = pathOf(u"gn.db-wal"_qs);  // not there between sessions, guarded all the same
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"sub"_qs));
  ASSERT_TRUE(QFile::link(live, pathOf(u"link-to-db"_qs)));
  // A hard link has another name for the same file, so this refusal cannot come from comparing
  // names alone.
  ASSERT_EQ(::link(QFile::encodeName(live).constData(), QFile::encodeName(pathOf(u"hard-link"_qs)).constData()), 0);
  // This links to a wal file that is not on disk, so the guard must handle paths that do not exist
  // yet.
  ASSERT_TRUE(QFile::link(wal, pathOf(u"link-to-wal"_qs)));
  // mkfifo makes a named pipe, which is not a regular file; the link to it must be refused the
  // same way.
  ASSERT_EQ(::mkfifo(QFile::encodeName(pathOf(u"pipe"_qs)).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(pathOf(u"pipe"_qs), pathOf(u"link-to-pipe"_qs)));
  write(u"plain.xlsx"_qs, "old");

  const QString inUse = u"正在使用的数据库或设置文件"_qs, folder = u"这是一个文件夹"_qs, special = u"不是普通文件"_qs;
  struct Case {
    QString path;
    QString refusal;  // empty: may be written
  };
  const Case cases[] = {
      {live, inUse},
      {pathOf(u"sub/../gn.db"_qs), inUse},
      {pathOf(u"link-to-db"_qs), inUse},
      {pathOf(u"hard-link"_qs), inUse},
      {wal, inUse},
      {pathOf(u"sub/../gn.db-wal"_qs), inUse},
      {pathOf(u"link-to-wal"_qs), inUse},
      {pathOf(u"sub"_qs), folder},
      {pathOf(u"pipe"_qs), special},
      {pathOf(u"link-to-pipe"_qs), special},
      {u"/dev/null"_qs, special},
      {pathOf(u"plain.xlsx"_qs), {}},
      {pathOf(u"new.xlsx"_qs), {}},
  };
  for (const Case& c : cases) {
    // The files in use are passed explicitly here; RegisteredFilesAreRefusedUntilReleased covers
    // registered files.
    const auto refused = refusedWriteTarget(c.path, {live, wal});
    if (c.refusal.isEmpty()) {
      EXPECT_FALSE(refused) << c.path.toStdString() << ": " << refused->toStdString();
      continue;
    }
    ASSERT_TRUE(refused) << c.path.toStdString();
    // Each refusal must contain both the reason and the path exactly as it was passed in.
    EXPECT_TRUE(refused->contains(c.refusal) && refused->contains(c.path)) << refused->toStdString();
  }
}

TEST_F(WriteTargetTest, RegisteredFilesAreRefusedUntilReleased) {
  const QString ini = write(u"kf.ini"_qs, "[x]");
  EXPECT_FALSE(refusedWriteTarget(ini));
  protectFromWriters({ini});
  // Two protects need two releases before the file may be written again.
  protectFromWriters({ini});  // a second opener of the same folder
  EXPECT_TRUE(refusedWriteTarget(ini));
  releaseFromWriters({ini});
  EXPECT_TRUE(refusedWriteTarget(ini)) << "released by one opener while the other still holds it";
  releaseFromWriters({ini});
  EXPECT_FALSE(refusedWriteTarget(ini));
}

TEST_F(WriteTargetTest, AReplacementAppearsWholeWithOwnerOnlyRightsOrNotAtAll) {
  const QString target = write(u"export.xlsx"_qs, "old");
  {
    // Destroyed without commit(): the target keeps its old bytes and the side file is gone, as the
    // entries check below shows.
    ReplacementFile uncommitted(target);
    ASSERT_FALSE(uncommitted.refusal());
    QFile part(uncommitted.path());
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("half");
  }
  EXPECT_EQ(read(u"export.xlsx"_qs), "old");
  EXPECT_EQ(entries(), QStringList{u"export.xlsx"_qs});

  ReplacementFile replacement(target);
  {
    QFile part(replacement.path());
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("new");
  }
  EXPECT_EQ(read(u"export.xlsx"_qs), "old");
  // commit() returns an empty optional on success and a refusal text otherwise.
  EXPECT_FALSE(replacement.commit());
  EXPECT_EQ(read(u"export.xlsx"_qs), "new");
  EXPECT_EQ(entries(), QStringList{u"export.xlsx"_qs});
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WriteTargetTest, ATargetThatBecameAPipeMeanwhileIsNotReplaced) {
  const QString target = pathOf(u"backup.db"_qs);
  ReplacementFile replacement(target);
  ASSERT_FALSE(replacement.refusal());
  // The pipe is made after the ReplacementFile accepted the target, so commit must check the
  // target again.
  ASSERT_EQ(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
  const auto refused = replacement.commit();
  ASSERT_TRUE(refused);
  EXPECT_TRUE(refused->contains(u"不是普通文件"_qs)) << refused->toStdString();
  struct stat st;
  ASSERT_EQ(::lstat(QFile::encodeName(target).constData(), &st), 0);
  // lstat shows the pipe still in place, so it was not replaced.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(WriteTargetTest, AFolderThatCannotTakeTheFileIsNamed) {
  const QString target = pathOf(u"没有/备份.db"_qs);
  ReplacementFile replacement(target);
  // The missing folder 没有 is refused at construction, and the refusal names the full target;
  // commit then returns a refusal as well.
  ASSERT_TRUE(replacement.refusal());
  EXPECT_TRUE(replacement.refusal()->contains(target)) << replacement.refusal()->toStdString();
  EXPECT_TRUE(replacement.commit());
}

}  // namespace
}  // namespace hc
