#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <string>

#include "bounded_child.h"
#include "hostile_workbooks.h"
#include "platform/workbook/workbook_reader.h"
#include "xlsx_test_parts.h"

namespace hc {
namespace {

using test::ChildOutcome;
using test::XlsxParts;

// Each file is read in a child process that may take this much more memory
// and time than it had: a real workbook of these sizes needs a small part
// of both.
constexpr int kMegabytes = 256;
constexpr int kSeconds = 60;

struct HostileCase {
  const char* name;
  std::function<void(const QString& path)> build;
  // What is done with the file; returns what was read.
  std::function<QString(const QString& path)> read;
  const char* expected;  // in the refusal, or the text read when it is no refusal
  bool refused = true;
};

QString readSheetCells(const QString& path, std::initializer_list<std::pair<int, int>> cells) {
  const SheetText sheet = WorkbookReader::readSheet(path);
  QStringList texts;
  for (const auto& [row, column] : cells) texts.append(sheet.cell(row, column));
  return texts.join(u'|');
}

QString countRows(const QString& path, int columns) {
  return QString::number(WorkbookReader::readRows(path, 0, columns).size());
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

void expectOutcome(const HostileCase& c, const QString& path) {
  SCOPED_TRACE(c.name);
  const ChildOutcome outcome =
      test::runBounded([&] { return c.read(path); }, kMegabytes, kSeconds);
  ASSERT_NE(outcome.end, ChildOutcome::End::Killed) << "ran out of time or crashed";
  ASSERT_NE(outcome.end, ChildOutcome::End::OutOfMemory) << "ran out of memory";
  if (!c.refused) {
    ASSERT_EQ(outcome.end, ChildOutcome::End::Returned) << outcome.text.toStdString();
    EXPECT_EQ(outcome.text.toStdString(), c.expected);
    return;
  }
  ASSERT_EQ(outcome.end, ChildOutcome::End::Refused) << outcome.text.toStdString();
  EXPECT_TRUE(outcome.text.contains(QDir::toNativeSeparators(path))) << outcome.text.toStdString();
  EXPECT_TRUE(outcome.text.contains(QString::fromUtf8(c.expected))) << outcome.text.toStdString();
}

void runCases(const QList<HostileCase>& cases) {
  QTemporaryDir dir;
  for (const HostileCase& c : cases) {
    const QString path = dir.filePath(QString::fromUtf8(c.name));
    c.build(path);
    expectOutcome(c, path);
  }
}

const QByteArray kSheetHead =
    "<?xml version=\"1.0\"?><worksheet "
    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
const QByteArray kSheetTail = "</sheetData></worksheet>";
const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");
const QString kStringsPart = QStringLiteral("xl/sharedStrings.xml");

// Far more than the bound on a part, in a file of a few hundred kilobytes.
constexpr qint64 kBombRows = qint64(80) << 20 >> 4;  // 80 MB of 16-byte rows

// 256-byte items, far more of them than the memory a read may take.
constexpr qint64 kUnusedStrings = qint64(512) << 20 >> 8;

void writeSheetBomb(const QString& path) {
  test::writeZipWithRepeatedPart(path, test::basicXlsxParts({}), kSheetPart, kSheetHead,
                                 "<row r=\"1\"/>   ", kBombRows, kSheetTail);
}

TEST(HostileWorkbook, XlsxReadsStayBounded) {
  const XlsxParts farColumns = test::basicXlsxParts(test::farColumnSheetData(2000));
  runCases({
      // One cell in the last column on each row costs no more than one in A...
      {"far-columns.xlsx", [&](const QString& p) { test::writeZip(p, farColumns); },
       [](const QString& p) {
         return readSheetCells(p, {{1, 0}, {2000, 16383}, {2000, 100}}) + u' ' + countRows(p, 3);
       },
       "2|1| 2000", false},
      // A sheet far larger than the memory a read may take reads in the
      // memory of the columns kept.
      {"wide-register.xlsx",
       [](const QString& p) {
         const QByteArray cell = "<c t=\"inlineStr\"><is><t>" + QByteArray(100, 'x') + "</t></is></c>";
         test::writeZipWithRepeatedPart(p, test::basicXlsxParts({}), kSheetPart, kSheetHead,
                                        "<row>" + cell.repeated(40) + "</row>", 60000, kSheetTail);
       },
       [](const QString& p) { return countRows(p, 3); }, "59999", false},
      // ...until an import asks for every row as wide as the widest.
      {"far-columns-all.xlsx", [&](const QString& p) { test::writeZip(p, farColumns); },
       [](const QString& p) { return countRows(p, 0); }, "过大"},
      // A sheet holds no more rows than its last one: repeated rows are refused.
      {"sheet-bomb.xlsx", writeSheetBomb, [](const QString& p) { return countRows(p, 0); },
       "过大"},
      // The inflated bytes are counted: a header that claims little is caught.
      {"lying-size.xlsx",
       [](const QString& p) {
         writeSheetBomb(p);
         test::claimUncompressedSize(p, kSheetPart, 1 << 20);
       },
       [](const QString& p) { return countRows(p, 0); }, "已损坏"},
      // Shared strings that no cell uses are passed over, not kept: half a
      // gigabyte of them reads in the memory of the one that is used.
      {"unused-strings.xlsx",
       [](const QString& p) {
         test::writeZipWithRepeatedPart(
             p, test::basicXlsxParts("<row><c t=\"s\"><v>0</v></c></row>"), kStringsPart,
             "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>首</t></si>",
             "<si><t>" + QByteArray(240, 'a') + "</t></si>", kUnusedStrings, "</sst>");
       },
       [](const QString& p) { return readSheetCells(p, {{0, 0}}); }, "首", false},
      // Within the bound on a part, more cells than any real sheet holds.
      {"cell-flood.xlsx",
       [](const QString& p) {
         const QByteArray row = "<row>" + QByteArray("<c><v>1</v></c>").repeated(10000) + "</row>";
         test::writeZipWithRepeatedPart(p, test::basicXlsxParts({}), kSheetPart, kSheetHead, row,
                                        210, kSheetTail);
       },
       [](const QString& p) { return countRows(p, 0); }, "过大"},
  });
}

// A sheet named 客户 with a shared string in A1 and a number in B2.
QByteArray honestSheet() {
  return test::biffDimension(2, 2) + test::biffLabelSst(0, 0, 0) + test::biffNumber(1, 1, 42);
}

QByteArray xlsWith(const QByteArray& sheetRecords, qint64 claimedStrings = -1) {
  return test::compoundFileWith(
      test::biffWorkbookStream(sheetRecords, {QStringLiteral("户名")}, claimedStrings));
}

// The honest file with one detail changed by `spoil`.
std::function<void(const QString&)> spoiled(std::function<void(QByteArray&)> spoil) {
  return [spoil](const QString& path) {
    QByteArray bytes = xlsWith(honestSheet());
    spoil(bytes);
    writeBytes(path, bytes);
  };
}

TEST(HostileWorkbook, XlsReadsStayBounded) {
  namespace at = test::compound_layout;
  const auto cells = [](const QString& p) { return readSheetCells(p, {{0, 0}, {1, 1}}); };
  const auto lastStreamSector = [](const QByteArray& bytes) {
    return at::kFirstStreamSector +
           (qFromLittleEndian<quint32>(bytes.constData() + at::kWorkbookEntry + at::kEntrySize) -
            1) / 512;
  };
  runCases({
      {"honest.xls", [](const QString& p) { writeBytes(p, xlsWith(honestSheet())); }, cells,
       "户名|42", false},
      // freexl allocates the grid the range record claims.
      {"dimension-lies.xls",
       [](const QString& p) {
         writeBytes(p, xlsWith(test::biffDimension(65536, 256) + test::biffNumber(0, 0, 1)));
       },
       cells, "已损坏"},
      {"grid-too-large.xls",
       [](const QString& p) {
         writeBytes(p, xlsWith(test::biffDimension(65536, 256) + test::biffNumber(0, 0, 1) +
                               test::biffNumber(65535, 255, 2)));
       },
       cells, "过大"},
      {"strings-count-lies.xls",
       [](const QString& p) { writeBytes(p, xlsWith(honestSheet(), 0x7FFFFFFF)); }, cells,
       "已损坏"},
      {"formula-past-last-column.xls",
       [](const QString& p) {
         writeBytes(p, xlsWith(test::biffDimension(2, 2) + test::biffFormula(0, 300, 1)));
       },
       cells, "已损坏"},
      {"fat-count-lies.xls",
       spoiled([](QByteArray& b) { test::putU32(b, at::kFatSectorCount, 0x00FFFFFF); }), cells,
       "已损坏"},
      {"chain-loops.xls",
       spoiled([&](QByteArray& b) {
         test::putU32(b, at::kFat + 4 * lastStreamSector(b), at::kFirstStreamSector);
       }),
       cells, "已损坏"},
      {"stream-size-lies.xls",
       spoiled([](QByteArray& b) { test::putU32(b, at::kWorkbookEntry + at::kEntrySize, 1 << 30); }),
       cells, "已损坏"},
      {"directory-loops.xls",
       spoiled([](QByteArray& b) { test::putU32(b, at::kWorkbookEntry + at::kEntryChild, 0); }),
       cells, "已损坏"},
      {"over-64-mb.xls",
       [](const QString& p) {
         writeBytes(p, xlsWith(honestSheet()));
         QFile(p).resize(qint64(65) << 20);
       },
       cells, "过大"},
  });
}

}  // namespace
}  // namespace hc
