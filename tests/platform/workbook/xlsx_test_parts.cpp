/*
 * Builds the parts of a small .xlsx package in memory, writes them out as a zip and dumps a parsed
 * sheet as text. basicXlsxParts assembles the content types, the package and workbook
 * relationships, the styles, the shared strings and one worksheet, which worksheetXml wraps around
 * the caller's sheetData. A test may replace or remove any entry of the map before passing it to
 * writeZip. gridText works only on the reader's SheetText result, so a failed comparison prints
 * the whole grid.
 */
#include "xlsx_test_parts.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <QFile>

namespace hc::test {

namespace {
const QByteArray kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRelationship =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
}  // namespace

QByteArray worksheetXml(const QByteArray& sheetData, const char* prefix) {
  const QByteArray p(prefix);
  // The prefix is expected to carry its trailing colon: "x:" is chopped to "x" and declared as
  // xmlns:x. An empty prefix declares the main namespace as the default.
  const QByteArray declaration = p.isEmpty() ? "xmlns" : "xmlns:" + p.chopped(1);
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + p + "worksheet " + declaration + "=\"" +
         kMain + "\"><" + p + "sheetData>" + sheetData + "</" + p + "sheetData></" + p +
         "worksheet>";
}

XlsxParts basicXlsxParts(const QByteArray& sheetData) {
  XlsxParts parts;
  // The Types element is left empty, with no Default or Override entries.
  parts["[Content_Types].xml"] =
      "<?xml version=\"1.0\"?><Types "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
  // The package relationship names xl/workbook.xml as the office document. That is the entry point
  // a reader follows first.
  parts["_rels/.rels"] =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
      "Id=\"rId1\" Type=\"" +
      kRelationship +
      "/officeDocument\" Target=\"xl/workbook.xml\"/>"
      "</Relationships>";
  // The sheet's r:id rId1 resolves through xl/_rels/workbook.xml.rels to worksheets/sheet1.xml.
  parts["xl/workbook.xml"] =
      "<?xml version=\"1.0\"?><workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationship +
      "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  parts["xl/_rels/workbook.xml.rels"] =
      "<?xml version=\"1.0\"?><Relationships "
      "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      kRelationship +
      "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" +
      kRelationship +
      "/styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"" +
      kRelationship +
      "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
      "</Relationships>";
  // The position of each xf inside cellXfs is the s index a cell refers to. Reordering the entries
  // changes what every test's s attribute means.
  parts["xl/styles.xml"] =
      "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + kMain +
      "\"><numFmts count=\"2\">"
      "<numFmt numFmtId=\"164\" formatCode=\"yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"h:mm\"/></numFmts><cellXfs count=\"5\">"
      "<xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
      "<xf numFmtId=\"2\"/></cellXfs></styleSheet>";
  // The si order gives the shared string indexes. The lone-space run needs xml:space="preserve" so
  // that an XML reader does not treat it as ignorable whitespace.
  parts["xl/sharedStrings.xml"] =
      "<?xml version=\"1.0\"?><sst xmlns=\"" + kMain +
      "\"><si><t>共享</t></si>"
      "<si><r><rPr><b/></rPr><t>幸福小区</t></r><r><t xml:space=\"preserve\"> </t></r>"
      "<r><t>1号楼</t></r><rPh sb=\"0\" eb=\"1\"><t>ショウ</t></rPh></si>"
      "<si><t>行一_x000D_行二</t></si></sst>";
  parts["xl/worksheets/sheet1.xml"] = worksheetXml(sheetData);
  return parts;
}

void writeZip(const QString& path, const XlsxParts& parts) {
  // APPEND_STATUS_CREATE creates or overwrites the file at path. Each ASSERT below returns only
  // from writeZip, not from the calling test.
  zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
  ASSERT_NE(zip, nullptr);
  // QMap iterates in key order, so the entries are stored sorted by name, with
  // "[Content_Types].xml" first.
  for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
    // The zero-initialised info leaves each entry's date and attributes at zero.
    zip_fileinfo info{};
    ASSERT_EQ(zipOpenNewFileInZip(zip, part.key().toUtf8().constData(), &info, nullptr, 0, nullptr,
                                  0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, part->constData(), unsigned(part->size())), ZIP_OK);
    ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
  }
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Each row becomes one newline-terminated line. A sheet with no rows gives an empty string.
std::string gridText(const SheetText& sheet) {
  std::string text;
  for (int row = 0; row < sheet.rowCount(); ++row)
    text += sheet.row(row).join(u'|').toStdString() + "\n";
  return text;
}

}  // namespace hc::test
