/*
 * Builds small .xlsx packages from named parts with the xlsx_test_parts helpers, writes each into
 * a temporary directory and checks the text WorkbookReader makes of it. Most cases start from
 * basicXlsxParts and change one or two parts in place, so each test touches only the XML it is
 * about. Going by the expectations, that helper's shared strings 0 to 2 read "共享", "幸福小区 1号楼" and
 * "行一\r行二".
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"
#include "xlsx_test_parts.h"

namespace hc {
namespace {

using test::XlsxParts;

// Serves both as the namespace of the r: prefix and as the stem of the relationship Type values
// appended below.
const QByteArray kRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

class XlsxReaderTest : public ::testing::Test {
 protected:
  QString write(const XlsxParts& parts, const char* name = "book.xlsx") {
    const QString path = dir.filePath(QString::fromUtf8(name));
    test::writeZip(path, parts);
    return path;
  }

  QTemporaryDir dir;
};

// Row 1 shows that inline text is trimmed even under xml:space="preserve" and that rich-text runs
// are joined. Row 2 shows that booleans read TRUE/FALSE, that an error or string formula gives its
// cached value, and that t="d" values read as dates with the time only when nonzero.
TEST_F(XlsxReaderTest, ReadsEveryCellTypeAsText) {
  const XlsxParts parts = test::basicXlsxParts(
      "<row r=\"1\">"
      "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
      "<c r=\"C1\" t=\"s\"><v>2</v></c>"
      "<c r=\"D1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  内联 </t></is></c>"
      "<c r=\"E1\" t=\"inlineStr\"><is><r><t>A</t></r><r><t>B</t></r></is></c></row>"
      "<row r=\"2\">"
      "<c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"B2\" t=\"b\"><v>0</v></c>"
      "<c r=\"C2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
      "<c r=\"D2\" t=\"str\"><f>A1&amp;\"x\"</f><v>共享x</v></c>"
      "<c r=\"E2\" t=\"d\"><v>2024-11-15T00:00:00</v></c>"
      "<c r=\"F2\" t=\"d\"><v>2024-11-15T08:30:00</v></c></row>"
      "<row r=\"3\">"
      "<c r=\"A3\" s=\"1\"><v>45611</v></c><c r=\"B3\" s=\"2\" t=\"n\"><v>45612</v></c>"
      "<c r=\"C3\" s=\"3\"><v>0.5</v></c><c r=\"D3\" s=\"4\"><v>980.5</v></c>"
      "<c r=\"E3\"><v>1E-005</v></c><c r=\"F3\"><f>0.1+0.2</f><v>0.30000000000000004</v></c>"
      "<c r=\"G3\" s=\"1\"/><c r=\"H3\" s=\"99\"><v>45611</v></c></row>");

  const SheetText sheet = WorkbookReader::readSheet(write(parts));

  EXPECT_EQ(test::gridText(sheet),
            "共享|幸福小区 1号楼|行一\r行二|内联|AB\n"
            "TRUE|FALSE|#DIV/0!|共享x|2024-11-15|2024-11-15 08:30:00\n"
            "2024-11-15|2024-11-16|12:00:00|980.5|0.00001|0.3||45611\n");
}

// A cell without r takes the column after the previous cell: the first in row 2 goes to A, the
// next to B, and the one after E2 to F. A row without r follows the row before, here row 3. Row
// 5's whitespace-only text reads as empty and adds no row. Row 1 has no cells, so it reads as an
// empty first line.
TEST_F(XlsxReaderTest, PlacesCellsWithoutReferencesAndSkipsMissingRows) {
  const XlsxParts parts = test::basicXlsxParts(
      "<row r=\"2\"><c t=\"s\"><v>0</v></c><c><v>7</v></c><c "
      "r=\"E2\"><v>5</v></c><c><v>6</v></c></row>"
      "<row><c r=\"C3\"><v>1</v></c></row>"
      "<row r=\"5\"><c r=\"B5\" t=\"inlineStr\"><is><t>   </t></is></c></row>");

  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(write(parts))),
            "\n"
            "共享|7|||5|6\n"
            "||1\n");
}

// activeTab="1" picks the second sheet. Its relationship target is absolute and climbs out of
// xl/worksheets, so it must resolve to xl/second.xml. Every element carries the x: prefix, and
// date1904 makes serial 0 with style 1 read 1904-01-01.
TEST_F(XlsxReaderTest, ReadsTheActiveTabWhereverItsPartLies) {
  XlsxParts parts = test::basicXlsxParts("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
  parts["xl/workbook.xml"] =
      "<?xml version=\"1.0\"?><x:workbook "
      "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
      kRelationship +
      "\"><x:workbookPr date1904=\"1\"/><x:bookViews><x:workbookView "
      "activeTab=\"1\"/></x:bookViews>"
      "<x:sheets><x:sheet name=\"一\" sheetId=\"1\" r:id=\"rId1\"/>"
      "<x:sheet name=\"二\" sheetId=\"2\" r:id=\"rId9\"/></x:sheets></x:workbook>";
  parts["xl/_rels/workbook.xml.rels"].replace(
      "</Relationships>",
      "<Relationship Id=\"rId9\" Type=\"" + kRelationship +
          "/worksheet\" Target=\"/xl/worksheets/../second.xml\"/></Relationships>");
  parts["xl/second.xml"] = test::worksheetXml(
      "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c><x:c r=\"B1\" "
      "s=\"1\"><x:v>0</x:v></x:c>"
      "</x:row>",
      "x:");

  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(write(parts))), "共享|1904-01-01\n");
}

// The chart sheet is placed first and made active, yet the read lands on sheet1.xml's 42.
TEST_F(XlsxReaderTest, AnActiveChartSheetGivesWayToTheFirstWorksheet) {
  XlsxParts parts = test::basicXlsxParts("<row r=\"1\"><c r=\"A1\"><v>42</v></c></row>");
  parts["xl/workbook.xml"].replace("<sheets>",
                                   "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
                                   "<sheet name=\"图\" sheetId=\"2\" r:id=\"rId8\"/>");
  parts["xl/_rels/workbook.xml.rels"].replace(
      "</Relationships>", "<Relationship Id=\"rId8\" Type=\"" + kRelationship +
                              "/chartsheet\" Target=\"chartsheets/sheet1.xml\"/></Relationships>");

  EXPECT_EQ(test::gridText(WorkbookReader::readSheet(write(parts))), "42\n");
}

// readSheet(path, 2) keeps columns A and B only. C1's missing string index therefore goes unread,
// D2 is skipped, and B2, which comes after D2, is still placed. That leaves 4 cells. The full read
// reaches C1 and fails.
TEST_F(XlsxReaderTest, KeptColumnsLeaveTheCellsToTheirRightUnread) {
  // C1 names a shared string that does not exist: only a read that keeps C sees it.
  const XlsxParts parts = test::basicXlsxParts(
      "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c>"
      "<c r=\"B1\" t=\"inlineStr\"><is><t>内联</t></is></c><c r=\"C1\" t=\"s\"><v>9</v></c></row>"
      "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"D2\"><v>4</v></c>"
      "<c r=\"B2\" t=\"s\"><v>0</v></c></row>");
  const QString path = write(parts);

  const SheetText kept = WorkbookReader::readSheet(path, 2);
  EXPECT_EQ(test::gridText(kept), "幸福小区 1号楼|内联\n共享|共享\n");
  EXPECT_EQ(kept.cellCount(), 4);
  EXPECT_THROW(WorkbookReader::readSheet(path), WorkbookError);
}

TEST_F(XlsxReaderTest, DamagedPackagesGiveAnErrorNamingTheFile) {
  const XlsxParts good =
      test::basicXlsxParts("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
  const struct {
    const char* name;
    void (*spoil)(XlsxParts&);
  } cases[] = {
      {"no-workbook.xlsx", [](XlsxParts& p) { p.remove("xl/workbook.xml"); }},
      {"no-sheet-part.xlsx", [](XlsxParts& p) { p.remove("xl/worksheets/sheet1.xml"); }},
      {"no-sheets.xlsx",
       [](XlsxParts& p) { p["xl/workbook.xml"] = "<workbook><sheets/></workbook>"; }},
      {"bad-xml.xlsx",
       [](XlsxParts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet><sheetData><row>"; }},
      {"bad-string-index.xlsx",
       [](XlsxParts& p) {
         // Index 9 is past the end of the shared string table.
         p["xl/worksheets/sheet1.xml"] = test::worksheetXml("<row><c t=\"s\"><v>9</v></c></row>");
       }},
      {"bad-row.xlsx",
       [](XlsxParts& p) {
         // The row number in this reference is larger than a worksheet allows.
         p["xl/worksheets/sheet1.xml"] =
             test::worksheetXml("<row><c r=\"A2000000\"><v>1</v></c></row>");
       }},
  };
  for (const auto& c : cases) {
    // Each case spoils a fresh copy of the good parts, so no damage carries over from the case
    // before.
    XlsxParts parts = good;
    c.spoil(parts);
    const QString path = write(parts, c.name);
    try {
      WorkbookReader::readSheet(path);
      ADD_FAILURE() << c.name << " was read";
    } catch (const WorkbookError& error) {
      EXPECT_TRUE(error.message().contains(path)) << error.what();
      EXPECT_TRUE(error.message().contains(QStringLiteral("已损坏"))) << error.what();
    }
  }
}

}  // namespace
}  // namespace hc
