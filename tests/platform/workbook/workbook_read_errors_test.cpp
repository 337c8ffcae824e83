/*
 * Feeds the workbook reader files it cannot read and checks how each failure surfaces: as a
 * WorkbookError whose message carries the file's path and a reason, or, for a key column that
 * names no column, as std::invalid_argument. The damaged files are cut from the real payments
 * fixtures and written into a temporary directory, so how far each one gets depends on those
 * fixtures' bytes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"

namespace hc {
namespace {

// A failed open is recorded as a test failure, but the function still returns; readAll on an
// unopened QFile gives an empty array, so the cases built from it still run.
QByteArray fixtureBytes(const char* name) {
  QFile file(QStringLiteral(HEATCHARGE_FIXTURE_DIR "/workbooks/") + QString::fromLatin1(name));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return file.readAll();
}

// Files that are missing, no workbook or cut short never crash the reader:
// each gives a WorkbookError whose message names the file.
TEST(WorkbookReadErrors, EveryUnreadableFileGivesAnErrorNamingIt) {
  QTemporaryDir dir;
  const QByteArray xlsx = fixtureBytes("payments.xlsx");
  const QByteArray xls = fixtureBytes("payments.xls");
  const struct {
    const char* name;
    QByteArray bytes;
    const char* expected;
  } cases[] = {
      {"笔记.xlsx", "姓名,金额\n张三,1\n", "不是Excel工作簿"},
      {"empty.xls", "", "不是Excel工作簿"},
      {"half.xlsx", xlsx.left(xlsx.size() / 2), "已损坏"},
      {"no-tail.xlsx", xlsx.chopped(40), "已损坏"},
      {"half.xls", xls.left(xls.size() / 2), "已损坏"},
      {"header-only.xls", xls.left(512), "已损坏"},
      {"ole-garbage.xls", QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(4096, '\x07'),
       "已损坏"},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QString::fromUtf8(c.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(c.bytes);
    file.close();
    try {
      // Key column 0 is used, so the convention would key on column A if the file could be read at
      // all.
      WorkbookReader::readRows(path, 0);
      ADD_FAILURE() << c.name << " was read";
    } catch (const WorkbookError& error) {
      // The path must appear in native-separator form. That form matches the raw path only where
      // the separator is already '/'.
      EXPECT_TRUE(error.message().contains(QDir::toNativeSeparators(path))) << error.what();
      EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.expected)))
          << c.name << ": " << error.what();
    }
  }
}

TEST(WorkbookReadErrors, AMissingFileOrAFolderCannotBeOpened) {
  QTemporaryDir dir;
  // The second path is the temporary directory itself. A folder must give the very message a
  // missing file gives, and this message uses the path exactly as passed, not in native form.
  for (const QString& path : {dir.filePath(QStringLiteral("没有.xlsx")), dir.path()}) {
    try {
      WorkbookReader::readSheet(path);
      ADD_FAILURE() << path.toStdString() << " was read";
    } catch (const WorkbookError& error) {
      EXPECT_EQ(error.message(),
                QStringLiteral("无法打开文件“%1”：文件不存在或没有读取权限").arg(path));
    }
  }
}

TEST(WorkbookReadErrors, AKeyColumnThatIsNoColumnIsTheCallersMistake) {
  const QString path = QStringLiteral(HEATCHARGE_FIXTURE_DIR "/workbooks/types.xlsx");
  // A string key column must be letters: "1" is rejected, and so is a negative index, both as
  // std::invalid_argument, not WorkbookError. Lower-case "a" is accepted.
  EXPECT_THROW(WorkbookReader::readRows(path, u"1"), std::invalid_argument);
  EXPECT_THROW(WorkbookReader::readRows(path, -1), std::invalid_argument);
  EXPECT_EQ(WorkbookReader::readRows(path, u"a").size(), 3);
}

}  // namespace
}  // namespace hc
