/*
 * Runs IniFile against real files in a fresh temporary folder for each test. A test writes raw
 * bytes with write(), loads them through loaded(), changes values with setValue(), saves, and then
 * compares the exact bytes that read() returns, including BOM and line ends. The cases cover the
 * three input encodings, section names that ignore case, defaults versus empty values, kept
 * comments and order, and the messages load() and save() give for folders, missing permissions and
 * unwritable targets. The permission tests run their checks inside test::runUnprivileged, handing
 * it the temporary folder.
 */
#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include "support/unprivileged.h"

namespace hc {
namespace {

// Narrow literals in this file are UTF-8, so texts compare and print as std::string.
const std::string kBom = "\xEF\xBB\xBF";

// Every Chinese section, key and value passes through here, so the QString the test builds matches
// what IniFile decoded from the file.
QString q(const char* utf8) {
  return QString::fromUtf8(utf8);
}

// Uses the two-argument value(), which the missing-key test shows yields "default" when nothing is
// found.
std::string get(const IniFile& ini, const char* section, const char* key) {
  return ini.value(q(section), q(key)).toStdString();
}

// Each test gets its own QTemporaryDir, so files from one test never reach another, and the folder
// goes away with the fixture.
class IniFileTest : public ::testing::Test {
 protected:
  QString pathOf(const char* name) const { return dir.filePath(q(name)); }

  // Writes the bytes verbatim with no encoding step, so a test controls the BOM, code page and
  // line ends exactly. It uses EXPECT rather than ASSERT because gtest's ASSERT macros only work
  // in functions returning void.
  QString write(const char* name, const std::string& bytes) const {
    QFile file(pathOf(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return file.fileName();
  }

  // Returns the raw bytes, BOM included, so the comparisons see both the encoding and the line
  // ends that save() chose.
  static std::string read(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll().toStdString();
  }

  // Fails the calling test with load()'s own error text when loading does not succeed, but still
  // returns the object so the test can go on.
  static IniFile loaded(const QString& path) {
    IniFile ini(path);
    QString error;
    EXPECT_TRUE(ini.load(&error)) << error.toStdString();
    return ini;
  }

  QTemporaryDir dir;
};

// The same section and key are written in three encodings, and each must read as the same text.
// After a save, the file must be UTF-8 with CRLF kept and with a BOM only where the input had one;
// for example, the code-page file comes back as the bare UTF-8 body.
TEST_F(IniFileTest, ReadsChineseInEveryEncodingAndSavesUtf8KeepingTheBom) {
  const std::string utf8 = "[运行模式]\r\n值=网络版\r\n";
  // The same text as an old Windows tool writes it, in the Chinese code page.
  const std::string gb18030 =
      "[\xD4\xCB\xD0\xD0\xC4\xA3\xCA\xBD]\r\n\xD6\xB5=\xCD\xF8\xC2\xE7\xB0\xE6\r\n";
  // bomAfterSave says whether the saved bytes must start with kBom.
  struct Case {
    const char* file;
    std::string bytes;
    bool bomAfterSave;
  };
  const Case cases[] = {
      {"utf8.ini", utf8, false},
      {"utf8-bom.ini", kBom + utf8, true},
      {"gb18030.ini", gb18030, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = write(c.file, c.bytes);
    IniFile ini = loaded(path);
    EXPECT_EQ(get(ini, "运行模式", "值"), "网络版");

    ini.setValue(q("服务器"), q("值"), q("主机一"));
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();
    // Line ends of the loaded file are kept too.
    const std::string body = "[运行模式]\r\n值=网络版\r\n\r\n[服务器]\r\n值=主机一\r\n";
    EXPECT_EQ(read(path), (c.bomAfterSave ? kBom : std::string()) + body);

    // A fresh load proves that the saved bytes read back to both values.
    const IniFile again = loaded(path);
    EXPECT_EQ(get(again, "运行模式", "值"), "网络版");
    EXPECT_EQ(get(again, "服务器", "值"), "主机一");
  }
}

// "EMAIL" and "Email" both find "[email]". The setValue through "EMAIL" updates that entry instead
// of adding a second section, so the saved file keeps the lower-case header.
TEST_F(IniFileTest, SectionNamesIgnoreCaseAndTheWrittenNameIsKept) {
  const QString path = write("sz.ini", "[email]\n类型=a@b.cn\n");
  IniFile ini = loaded(path);
  EXPECT_EQ(get(ini, "EMAIL", "类型"), "a@b.cn");
  EXPECT_TRUE(ini.contains(q("Email"), q("类型")));

  ini.setValue(q("EMAIL"), q("类型"), q("c@d.cn"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(read(path), "[email]\n类型=c@d.cn\n");
}

// A missing section and a missing key in an existing section both fall back to the default.
// contains() tells an empty value apart from a missing one.
TEST_F(IniFileTest, MissingKeysReadAsDefaultAndEmptyValuesAreKept) {
  const IniFile ini = loaded(write("sz.ini", "[特殊要求]\n类型=\n[打印模式]\n类型=直接打印\n"));

  EXPECT_EQ(get(ini, "图标模式", "类型"), "default");
  EXPECT_EQ(get(ini, "打印模式", "值"), "default");
  EXPECT_EQ(ini.value(q("图标模式"), q("类型"), q("默认模式")), q("默认模式"));
  EXPECT_FALSE(ini.contains(q("图标模式"), q("类型")));

  EXPECT_EQ(get(ini, "特殊要求", "类型"), "");
  EXPECT_TRUE(ini.contains(q("特殊要求"), q("类型")));
}

// The blanks around '=' and at the end are trimmed, but the commas, semicolons and quotes stay
// part of the value, both when loading and when saving unquoted.
TEST_F(IniFileTest, ValuesKeepCommasSemicolonsAndQuotes) {
  const QString path = write("sz.ini", "[公司全称]\n类型 =  甲,乙;丙 \"丁\"  \n");
  IniFile ini = loaded(path);
  EXPECT_EQ(get(ini, "公司全称", "类型"), "甲,乙;丙 \"丁\"");

  ini.setValue(q("电话"), q("类型"), q("a,b;c \"d\""));
  ASSERT_TRUE(ini.save());
  EXPECT_NE(read(path).find("\n类型=a,b;c \"d\"\n"), std::string::npos) << read(path);
  EXPECT_EQ(get(loaded(path), "电话", "类型"), "a,b;c \"d\"");
}

// setValue stores the value as a reload would read it: here the leading blanks go, CRLF becomes
// one space and the trailing newline is dropped, giving "第一行 第二行" before and after the save.
TEST_F(IniFileTest, SetValueAgreesWithWhatAReloadReads) {
  const QString path = pathOf("sz.ini");
  // No file exists yet and load() is never called; save() has to create the file.
  IniFile ini(path);
  ini.setValue(q("公司全称"), q("类型"), q("  第一行\r\n第二行\n"));
  EXPECT_EQ(get(ini, "公司全称", "类型"), "第一行 第二行");
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(get(loaded(path), "公司全称", "类型"), "第一行 第二行");
}

// The changed key is replaced in place, the ';' and '#' comments and the section order stay, and
// the new section goes at the end. The expected text also shows save() adding a blank line before
// "; 收据打印" and after the "[打印模式]" header.
TEST_F(IniFileTest, SaveKeepsOrderAndComments) {
  const QString path = write("sz.ini",
                             "; 本机设置\n"
                             "\n"
                             "[程序全称]\n"
                             "类型=甲供暖收费管理系统\n"
                             "; 收据打印\n"
                             "[打印模式]\n"
                             "# 三选一\n"
                             "类型=打印预览\n"
                             "[公司简称]\n"
                             "类型=甲\n");
  IniFile ini = loaded(path);
  ini.setValue(q("打印模式"), q("类型"), q("直接打印"));
  ini.setValue(q("图标模式"), q("类型"), q("图标模式一"));
  ASSERT_TRUE(ini.save());

  EXPECT_EQ(read(path),
            "; 本机设置\n"
            "\n"
            "[程序全称]\n"
            "类型=甲供暖收费管理系统\n"
            "\n"
            "; 收据打印\n"
            "[打印模式]\n"
            "\n"
            "# 三选一\n"
            "类型=直接打印\n"
            "\n"
            "[公司简称]\n"
            "类型=甲\n"
            "\n"
            "[图标模式]\n"
            "类型=图标模式一\n");
}

// After the file is deleted, load() still succeeds, treats the file as empty and drops the earlier
// contents; save() then recreates the file with only the new value.
TEST_F(IniFileTest, MissingFileIsEmptyAndSaveCreatesIt) {
  const QString path = write("kf.ini", "[运行模式]\n值=网络版\n");
  IniFile ini = loaded(path);
  ASSERT_TRUE(QFile::remove(path));

  ASSERT_TRUE(ini.load());  // a reload forgets what the earlier load read
  EXPECT_FALSE(ini.contains(q("运行模式"), q("值")));

  ini.setValue(q("运行模式"), q("值"), q("单机版"));
  ASSERT_TRUE(ini.save());
  EXPECT_EQ(read(path), "[运行模式]\n值=单机版\n");
}

// A folder at the path makes load() fail, with a message holding the native-separator path and
// "无法读取".
TEST_F(IniFileTest, LoadingAFolderFailsWithAMessageNamingIt) {
  const QString folder = pathOf("kf.ini");
  ASSERT_TRUE(QDir().mkdir(folder));
  IniFile ini(folder);
  QString error;
  EXPECT_FALSE(ini.load(&error));
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(folder))) << error.toStdString();
  EXPECT_TRUE(error.contains(q("无法读取"))) << error.toStdString();
}

// With only owner write permission, the load must fail with the "没有读取权限" message instead of the
// general read failure, so the two cases can be told apart.
TEST_F(IniFileTest, LoadingAFileWithoutReadPermissionFailsWithAMessageNamingIt) {
  const QString path = write("sz.ini", "[a]\nb=c\n");
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
  test::runUnprivileged(dir.path(), [&] {
    IniFile ini(path);
    QString error;
    EXPECT_FALSE(ini.load(&error));
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(q("没有读取权限"))) << error.toStdString();
  });
}

TEST_F(IniFileTest, SavingWhereTheFolderIsAFileFailsWithAMessageNamingIt) {
  // Stops even root, unlike permissions.
  const QString notAFolder = write("plain", "x");
  // The parent path is a regular file, so no folder can exist there and the save must fail while
  // naming the full target path.
  IniFile ini(notAFolder + q("/sz.ini"));
  ini.setValue(q("a"), q("b"), q("c"));
  QString error;
  EXPECT_FALSE(ini.save(&error));
  EXPECT_TRUE(error.contains(QDir::toNativeSeparators(ini.path()))) << error.toStdString();
  EXPECT_TRUE(error.contains(q("无法保存"))) << error.toStdString();
}

// The folder is left with read and execute only, so save() cannot create files in it; the old
// content "x" must survive the failed save.
TEST_F(IniFileTest, SavingIntoAReadOnlyFolderFailsAndLeavesTheOldFileWhole) {
  const QString folder = pathOf("locked");
  ASSERT_TRUE(QDir().mkdir(folder));
  const QString path = folder + q("/sz.ini");
  // sz.ini starts out holding the single byte "x", copied from old.ini.
  ASSERT_TRUE(QFile::copy(write("old.ini", "x"), path));
  ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  QString error;
  test::runUnprivileged(dir.path(), [&] {
    IniFile ini(path);
    ini.setValue(q("a"), q("b"), q("c"));
    EXPECT_FALSE(ini.save(&error));
    // The child's message comes back through its own checks.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    EXPECT_TRUE(error.contains(q("无法保存"))) << error.toStdString();
  });
  // Write permission is restored because deleting the file, as QTemporaryDir does at teardown,
  // needs write access to its folder.
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner);
  EXPECT_EQ(read(path), "x");
}

}  // namespace
}  // namespace hc
