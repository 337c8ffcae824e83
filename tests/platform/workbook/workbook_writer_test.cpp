/*
 * Checks that WorkbookWriter makes .xlsx files that WorkbookReader reads back as the same texts,
 * and that each cell kind lands in the sheet XML in the expected form. Both ways in are used: the
 * static write(), and a writer that is built, given rows and widths, then save()d. A writer
 * destroyed without save() leaves any earlier file as it was. Failures must come as WorkbookError,
 * leave nothing behind in the folder and print nothing to stderr; a written file is readable by
 * its owner only.
 */
#include "platform/workbook/workbook_writer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/money/money.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/xlsx_package.h"
#include "xlsx_test_parts.h"

namespace hc {
namespace {

// How one cell of the written sheet is stored: "text", "number 0.1" or "none".
std::string storedAs(const QString& path, const char* reference) {
  // The cell is found by an XPath match on its r attribute. A t of s or inlineStr counts as text.
  // Any other t, or none, is reported as a number followed by the raw text of <v>, so "number 0.1"
  // compares the digits as stored.
  XlsxPackage package(path);
  const auto sheet = package.xml(QStringLiteral("xl/worksheets/sheet1.xml"), true);
  const pugi::xml_node cell =
      sheet->select_node((std::string("//c[@r='") + reference + "']").c_str()).node();
  if (!cell) return "none";
  const std::string type = cell.attribute("t").value();
  if (type == "s" || type == "inlineStr") return "text";
  return std::string("number ") + cell.child_value("v");
}

// Each test gets its own temporary directory. entries() includes hidden files, so a temporary file
// left by a writer would show up in the listings compared below.
class WorkbookWriterTest : public ::testing::Test {
 protected:
  QString pathOf(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir;
};

TEST_F(WorkbookWriterTest, WhatIsWrittenReadsBackAsTheSameTexts) {
  const QString path = pathOf("导出.xlsx");
  const QList<WorkbookColumn> columns = {
      {QStringLiteral("卡号"), WorkbookCellKind::Text},
      {QStringLiteral("客户姓名"), WorkbookCellKind::Text},
      {QStringLiteral("交费金额"), WorkbookCellKind::Money},
      {QStringLiteral("数量"), WorkbookCellKind::Number},
      {QStringLiteral("交费日期"), WorkbookCellKind::Date},
  };
  // Money takes raw units: Money::fromRaw(1000) reads back as 0.1, and qint64(19990000) in the
  // Money column as 1999 (19990000 / 10000). A null QVariant and an empty QString both write no
  // cell. A QDateTime keeps its time, while a QDate gives the date alone.
  WorkbookWriter::write(
      path, columns,
      {
          {QStringLiteral("000123"), QStringLiteral("=SUM(A1)"),
           QVariant::fromValue(Money::fromRaw(1000)), 0.1, QDate(2024, 11, 15)},
          {QStringLiteral("A-77"), QStringLiteral("王 小二"), qint64(19990000), 1999,
           QStringLiteral("2024-11-16")},
          {QVariant(), QString(), QStringLiteral("-3.25"), QStringLiteral("100000.0001"),
           QDateTime(QDate(2024, 11, 17), QTime(8, 30))},
          {QStringLiteral("3"), QStringLiteral("李四"), QStringLiteral("未交"), -3.25, QVariant()},
      },
      QStringLiteral("收费明细"));

  // Row 1 holds the headings, so the data starts in row 2. The last row's missing date adds no
  // trailing separator.
  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(path)),
            "卡号|客户姓名|交费金额|数量|交费日期\n"
            "000123|=SUM(A1)|0.1|0.1|2024-11-15\n"
            "A-77|王 小二|1999|1999|2024-11-16\n"
            "||-3.25|100000.0001|2024-11-17 08:30:00\n"
            "3|李四|未交|-3.25\n");

  // Text stays text, even when it looks like a number or a formula; numbers
  // and money are numbers; a date is text.
  const struct {
    const char* cell;
    const char* stored;
  } cells[] = {
      {"A2", "text"},        {"B2", "text"},
      {"A5", "text"},        {"E2", "text"},
      {"C5", "text"},        {"C2", "number 0.1"},
      {"C3", "number 1999"}, {"C4", "number -3.25"},
      {"D3", "number 1999"}, {"D4", "number 100000.0001"},
      {"A4", "none"},        {"B4", "none"},
      {"E5", "none"},
  };
  // "-3.25" given as text in the Money column is stored as a number (C4), while "未交" there stays
  // text (C5). "000123" and "=SUM(A1)" in Text columns stay text, so neither the leading zeros nor
  // the formula are interpreted.
  for (const auto& c : cells) EXPECT_EQ(storedAs(path, c.cell), c.stored) << c.cell;
}

TEST_F(WorkbookWriterTest, WithoutHeadingsTheRowsStartInRowOneAndWidthsAreKept) {
  const QString path = pathOf("numbers.xlsx");
  // With Headings::None, the empty heading text of the one declared column writes nothing. Its
  // width of 20 comes from the column list.
  WorkbookWriter writer(path, {{QString(), WorkbookCellKind::Text, 20}}, QStringLiteral("a/b[c]"),
                        WorkbookWriter::Headings::None);
  // Column index 2 is zero-based: it shows up below as the <col> with min 3. Column B is given no
  // width, so it gets no <col> at all.
  writer.setColumnWidth(2, 8.5);
  writer.addRow({QStringLiteral("13800000000")});
  // A row may be wider than the declared columns; its third value is still written, to C2.
  writer.addRow({QStringLiteral("13900000000"), QString(), QStringLiteral("附加")});
  writer.save();

  // The telephone numbers in a Text column read back digit for digit, not as numbers in exponent
  // form.
  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(path)), "13800000000\n13900000000||附加\n");

  XlsxPackage package(path);
  const auto sheet = package.xml(QStringLiteral("xl/worksheets/sheet1.xml"), true);
  const pugi::xpath_node_set widths = sheet->select_nodes("//col");
  ASSERT_EQ(widths.size(), 2u);
  EXPECT_EQ(widths[0].node().attribute("min").as_int(), 1);
  // Widths are compared within 1, so the stored width may differ a little from the one asked for.
  EXPECT_NEAR(widths[0].node().attribute("width").as_double(), 20, 1);
  EXPECT_EQ(widths[1].node().attribute("min").as_int(), 3);
  EXPECT_NEAR(widths[1].node().attribute("width").as_double(), 8.5, 1);
  const auto workbook = package.xml(QStringLiteral("xl/workbook.xml"), true);
  // The characters '/', '[' and ']' are dropped from the sheet name, leaving "abc".
  EXPECT_STREQ(workbook->select_node("//sheet").node().attribute("name").value(), "abc");
}

TEST_F(WorkbookWriterTest, TextThatXmlCannotHoldReadsBackAsWritten) {
  const QString path = pathOf("escapes.xlsx");
  // Markup characters, literal _xHHHH_ sequences, CR LF and tab, C0 control characters and a
  // character outside the BMP must all survive the write and the read unchanged.
  const QStringList texts = {
      QStringLiteral("a&b<c>\"d\"'e'"),
      QStringLiteral("_x0041_ and _x00e9_ stay as typed"),
      QStringLiteral("行一\r\n行二\t列"),
      QStringLiteral("bell\x07 and \x01 inside"),
      QStringLiteral("左 \U0001F600 右"),
  };
  QList<QVariantList> rows;
  for (const QString& text : texts) rows.append({text});
  WorkbookWriter::write(path, {{QStringLiteral("文本")}}, rows);

  const SheetText sheet = WorkbookReader::readSheet(path);
  // Row 0 holds the heading, so text i is in row i + 1.
  for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(sheet.cell(i + 1, 0), texts[i]) << i;
}

TEST_F(WorkbookWriterTest, AFailedWriteLeavesNoFileAndNamesTheTarget) {
  const QString missingFolder = pathOf("没有/导出.xlsx");
  // Said once, in Chinese, by the caller: nothing of the library's own on stderr.
  const QString stderrCopy = pathOf("stderr.txt");
  // stderr is flushed before fd 2 is moved, so earlier buffered output stays out of the capture.
  // The saved descriptor restores the real stderr afterwards, and closing the capture leaves fd 2
  // as its only holder.
  std::fflush(stderr);
  const int savedStderr = ::dup(STDERR_FILENO);
  const int capture = ::open(QFile::encodeName(stderrCopy).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(capture, STDERR_FILENO);
  ::close(capture);
  try {
    WorkbookWriter::write(missingFolder, {{QStringLiteral("姓名")}}, {{QStringLiteral("张三")}});
    ADD_FAILURE() << "written";
  } catch (const WorkbookError& error) {
    // The message only has to start with the write error that names the target; the rest of it is
    // not checked.
    EXPECT_TRUE(
        error.message().startsWith(QStringLiteral("无法写入工作簿文件“%1”").arg(missingFolder)))
        << error.what();
  }
  std::fflush(stderr);
  ::dup2(savedStderr, STDERR_FILENO);
  ::close(savedStderr);
  QFile printed(stderrCopy);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  // Anything the library printed while writing would appear here. The copy is removed afterwards
  // so that the entries() check below sees only the folder.
  EXPECT_EQ(printed.readAll().toStdString(), "");
  printed.remove();

  // The rename fails onto a folder of that name: the temporary file goes too.
  QDir(dir.path()).mkdir(QStringLiteral("占用.xlsx"));
  // The target is an existing folder, so the final step fails. The listing then proves that no
  // temporary file was left beside it.
  EXPECT_THROW(WorkbookWriter::write(pathOf("占用.xlsx"), {{QStringLiteral("姓名")}}, {}),
               WorkbookError);
  EXPECT_EQ(entries(), QStringList{QStringLiteral("占用.xlsx")});
}

TEST_F(WorkbookWriterTest, TheWorkbookIsForItsUserOnly) {
  // Exports hold names, ID numbers and telephone numbers.
  const QString path = pathOf("客户.xlsx");
  WorkbookWriter::write(path, {{QStringLiteral("姓名")}}, {{QStringLiteral("张三")}});
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
  // The 0777 mask keeps only the permission bits, dropping the file-type bits of st_mode.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(WorkbookWriterTest, AnUnsavedWriterLeavesTheOldFileWhole) {
  const QString path = pathOf("old.xlsx");
  WorkbookWriter::write(path, {{QStringLiteral("旧")}}, {{QStringLiteral("保留")}});
  {
    // This writer goes out of scope without save(), so its row is thrown away.
    WorkbookWriter writer(path, {{QStringLiteral("新")}});
    writer.addRow({QStringLiteral("丢弃")});
  }
  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(path)), "旧\n保留\n");
  // No temporary file remains from the abandoned writer.
  EXPECT_EQ(entries(), QStringList{QStringLiteral("old.xlsx")});

  WorkbookWriter::write(path, {{QStringLiteral("新")}}, {{QStringLiteral("替换")}});
  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(path)), "新\n替换\n");
}

}  // namespace
}  // namespace hc
