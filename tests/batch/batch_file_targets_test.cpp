/*
 * Checks where the batch program's backup and two exports refuse to write. Targets are the
 * program's own database, WAL, ini and temp files, plus a pipe, a folder and a symlink. Each
 * command on each target must end with code 1, name the target, and leave it exactly as stateOf
 * saw it. Other tests check that placeholders in a target name are kept as typed and each written
 * file is mode 0600, and that a missing folder gives code 3 with a Chinese message. A run by a
 * user other than the data folder's owner is refused without creating anything.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <sys/stat.h>
#include <unistd.h>

#include "support/batch_process.h"
#include "support/fixtures.h"
#include "support/unprivileged.h"

namespace hc {
namespace {

using test::BatchOutput;

// Exports and backups of the headless program aimed at the files it lives on.
class BatchFileTargetTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    dataModule();  // kf.ini of the engine, temp.db
    // A charge year equal to the current one, plus one household and one payment, so both exports
    // have something to write.
    db().exec(u"insert into 收费年度 (收费年度) values ((select 当前收费年度 from 当前收费年度))"_qs);
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,热费金额,小区名称) values ('甲','户主','使用',12345678,'幸福小区')"_qs);
    db().exec(u"insert into 交费明细表 (联系地址,客户姓名,交费年度,费用名称,交费金额,交费日期,操作员) values "
              "('甲','户主',(select 当前收费年度 from 当前收费年度),'供暖年费',10000,'2026-11-02','admin')"_qs);
  }

  QString file(const QString& name) { return QDir(testDatabase().folder()).filePath(name); }

  // The folder override lets the owner test point --data at a folder other than the fixture's.
  BatchOutput batch(const QStringList& args, const QString& folder = {}) {
    return test::runBatchProgram(QStringLiteral(HEATCHARGE_BATCH_PROGRAM),
                                 args + QStringList{u"--operator"_qs, u"admin"_qs, u"--data"_qs,
                                                    folder.isEmpty() ? testDatabase().folder() : folder},
                                 test::kAdminPassword);
  }

  // What a file is, and for an ini file what it holds. The databases are not
  // opened here: closing any descriptor of a file drops this process's SQLite
  // locks on it, and they change under every run anyway (its run-log row).
  static QString stateOf(const QString& path) {
    // lstat, so a symlink is reported as the link itself rather than what it points to. Any error
    // counts as absent, so a target that does not exist must stay absent.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return u"absent"_qs;
    if (S_ISLNK(st.st_mode)) return u"link to "_qs + QFileInfo(path).symLinkTarget();
    if (S_ISDIR(st.st_mode)) return u"folder of "_qs + QDir(path).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u',');
    if (S_ISFIFO(st.st_mode)) return u"pipe"_qs;
    // Only ini files are read. Their content is returned, so an overwrite shows up as changed
    // text.
    if (!path.endsWith(u".ini"_qs)) return u"file"_qs;
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : u"unreadable"_qs;
  }
};

TEST_P(BatchFileTargetTest, TheFilesTheProgramLivesOnAndWhatIsNotAFileAreRefusedAndLeftAsTheyWere) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(file(u"pipe"_qs)).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkdir(file(u"folder"_qs)));
  // A link to the ini file, so following the link would change kf.ini even though the link stays.
  ASSERT_TRUE(QFile::link(file(u"kf.ini"_qs), file(u"link-to-kf"_qs)));
  const QStringList targets{u"gn.db"_qs, u"gn.db-wal"_qs, u"kf.ini"_qs, u"temp.db"_qs,
                            u"pipe"_qs,  u"folder"_qs,    u"link-to-kf"_qs};
  const QList<QStringList> commands{{u"backup"_qs}, {u"export"_qs, u"customers"_qs}, {u"export"_qs, u"ledger"_qs}};
  for (const QString& name : targets) {
    const QString target = file(name);
    const QString state = stateOf(target);
    for (const QStringList& command : commands) {
      // Seven targets times three commands gives 21 runs. Each is checked for code, message and
      // unchanged state.
      const BatchOutput r = batch(command + QStringList{target});
      const std::string what = (command.join(u' ') + u' ' + name).toStdString();
      EXPECT_EQ(r.code, 1) << what << ": " << r.err.toStdString();
      // The message must carry the full target path, not just the refusal words.
      EXPECT_TRUE(r.err.contains(u"不能写入"_qs) && r.err.contains(target)) << what << ": " << r.err.toStdString();
      EXPECT_EQ(stateOf(target), state) << what;
    }
  }
  // The company is still there, whole.
  if (engine() == DbEngine::SQLite) {
    // Only SQLite can be checked for structural damage this way; both engines then check the
    // seeded row counts.
    EXPECT_EQ(db().scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs);
  }
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料"_qs).toInt(), 1);
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toInt(), 1);
}

TEST_P(BatchFileTargetTest, ANameWithPlaceholdersIsPrintedAsTypedAndTheFileIsForItsUserOnly) {
  struct Case {
    QStringList command;
    QString name;
  };
  // %1, %2 and %3 are the kind of placeholders QString::arg fills. The output must show them still
  // in the name.
  const Case cases[] = {
      {{u"backup"_qs}, u"bk-%1%2.db"_qs},
      {{u"export"_qs, u"customers"_qs}, u"客户-%1.xlsx"_qs},
      {{u"export"_qs, u"ledger"_qs}, u"收费-%2%3.xlsx"_qs},
  };
  for (const Case& c : cases) {
    const BatchOutput r = batch(c.command + QStringList{file(c.name)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The typed path followed directly by a Chinese comma or parenthesis shows it was printed
    // whole, with nothing substituted into it.
    EXPECT_TRUE(r.out.contains(file(c.name) + u'，') || r.out.contains(file(c.name) + u'（')) << r.out.toStdString();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(file(c.name)).constData(), &st), 0) << c.name.toStdString();
    // Only the permission bits are compared; 0600 means read and write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name.toStdString();
  }
}

TEST_P(BatchFileTargetTest, AnUnwritableExportTargetIsNamedInChinese) {
  const QString target = file(u"没有这个文件夹/客户.xlsx"_qs);
  const BatchOutput r = batch({u"export"_qs, u"customers"_qs, target});
  // Code 3 for a folder that does not exist, unlike code 1 for a refused target.
  EXPECT_EQ(r.code, 3);
  EXPECT_TRUE(r.err.contains(target) && r.err.contains(u"无法写入"_qs)) << r.err.toStdString();
  // No "ERROR" text may appear, so the message stays in Chinese throughout.
  EXPECT_FALSE(r.err.contains(u"ERROR"_qs)) << r.err.toStdString();
}

TEST_P(BatchFileTargetTest, ARunByAnotherUserThanTheFoldersOwnerIsRefusedAndNamesTheOwner) {
  // Root's files in a clerk's folder would lock the clerk out: run as root on
  // the clerk's folder, or as a clerk on root's folder when not root.
  const bool root = ::geteuid() == 0;
  // As root, the fixture folder is handed to an unprivileged user. Otherwise the filesystem root,
  // owned by root, serves as the foreign folder.
  const QString folder = root ? testDatabase().folder() : QDir::rootPath();
  const QString owner = root ? QString::fromLocal8Bit(test::unprivilegedUser()->pw_name) : u"root"_qs;
  if (root) {
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), test::unprivilegedUser()->pw_uid, -1), 0);
  }
  // Hidden entries are included, so a lock or journal file created by the run would also show as a
  // change.
  const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  const BatchOutput r = batch({u"backup"_qs, file(u"备份.db"_qs)}, folder);
  const QStringList after = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // Ownership is given back right after the run, before any check.
  if (root) ::chown(QFile::encodeName(folder).constData(), 0, -1);
  EXPECT_EQ(r.code, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(u"请以用户 "_qs + owner + u" 运行"_qs)) << r.err.toStdString();
  EXPECT_EQ(after, before);
  // The backup target itself must not have been created either.
  EXPECT_FALSE(QFile::exists(file(u"备份.db"_qs)));
}

HC_ON_BOTH_ENGINES(BatchFileTargetTest);

}  // namespace
}  // namespace hc
