/*
 * Produces the bytes of a one-sheet .xlsx package. packageParts gives the fixed parts: content
 * types, root and workbook relationships, the workbook and the styles. sheetHead and sheetTail
 * wrap the sheetData that the writer fills with rows, using columnLetters for cell references and
 * appendText for cell text. The ids tie the parts together: rId1 in the workbook relationships
 * points at sheet1.xml and matches the sheet's r:id in workbook(), while rId2 points at the
 * styles. The styles define a single cell format at index 0, so every cell uses the default look.
 */
#include "platform/workbook/xlsx_markup.h"

namespace hc::xlsx_markup {

namespace {

const QByteArray kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
const QByteArray kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRelationshipTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

QByteArray contentTypes() {
  const QByteArray office = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
  return kDeclaration +
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + office + "sheet.main+xml\"/>"
         "<Override PartName=\"/" + kSheetPart + "\" ContentType=\"" + office + "worksheet+xml\"/>"
         "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + office + "styles+xml\"/>"
         "</Types>";
}

// The type URI is the namespace plus one segment; for example, "worksheet" gives
// ".../2006/relationships/worksheet".
QByteArray relationship(const char* id, const char* type, const char* target) {
  return QByteArray("<Relationship Id=\"") + id + "\" Type=\"" + kRelationshipTypes + '/' + type +
         "\" Target=\"" + target + "\"/>";
}

QByteArray relationships(const QByteArray& inside) {
  return kDeclaration +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + inside +
         "</Relationships>";
}

// '&' is replaced first, so the entities added by the later replacements are not escaped a second
// time. '"' is escaped because the value sits inside double quotes.
QByteArray attributeText(const QString& text) {
  return text.toUtf8()
      .replace('&', "&amp;")
      .replace('<', "&lt;")
      .replace('>', "&gt;")
      .replace('"', "&quot;");
}

QByteArray workbook(const QString& sheetName) {
  // An empty name falls back to "Sheet1".
  const QString name = sheetName.isEmpty() ? QStringLiteral("Sheet1") : sheetName;
  return kDeclaration + "<workbook xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" + kRelationshipTypes +
         "\"><bookViews><workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"" +
         attributeText(name) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
}

QByteArray styles() {
  return kDeclaration + "<styleSheet xmlns=\"" + kMainNamespace +
         "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
         "<scheme val=\"minor\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "</styleSheet>";
}

// What the spreadsheet stores for a column shown `width` characters wide:
// the characters plus the cell's padding.
QByteArray storedWidth(double width) { return QByteArray::number(width + 0.7109375, 'g', 15); }

// Accepts both letter cases, matching what decodeXlsxEscapes accepts when reading back.
bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// "_x0041_" typed as text would read back as "A".
bool startsEscapeLookalike(QStringView text, qsizetype at) {
  // Needs seven characters starting at `at` ("_xHHHH_"), so index at + 6 must exist.
  if (at + 6 >= text.size() || text[at + 1] != u'x' || text[at + 6] != u'_') return false;
  for (qsizetype i = at + 2; i < at + 6; ++i)
    if (!isHexDigit(text[i].unicode())) return false;
  return true;
}

// Allows tab, newline and everything from 0x20 up except U+FFFE and U+FFFF. Carriage return and
// other control characters fall outside this set and get escaped. Surrogate halves pass one by
// one, so a pair reaches toUtf8 intact.
bool isXmlCharacter(char16_t c) {
  return c == u'\t' || c == u'\n' || (c >= 0x20 && c != 0xFFFE && c != 0xFFFF);
}

// Writes the UTF-16 unit as four uppercase hex digits. For example, 0x1 becomes "_x0001_" and '_'
// (0x5F) becomes "_x005F_".
void appendEscape(QByteArray& out, char16_t c) {
  out += "_x";
  out += QByteArray::number(uint(c), 16).toUpper().rightJustified(4, '0');
  out += '_';
}

}  // namespace

// The list order is the order in which the writer packs these parts.
QList<Part> packageParts(const QString& sheetName) {
  return {
      {QStringLiteral("[Content_Types].xml"), contentTypes()},
      {QStringLiteral("_rels/.rels"), relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
      {QStringLiteral("xl/workbook.xml"), workbook(sheetName)},
      {QStringLiteral("xl/_rels/workbook.xml.rels"),
       relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                     relationship("rId2", "styles", "styles.xml"))},
      {QStringLiteral("xl/styles.xml"), styles()},
  };
}

// Each width gets its own <col> element with min equal to max, at the 1-based position. For
// example, column 2 with width 10 gives min="3" max="3" width="10.7109375".
QByteArray sheetHead(const QList<ColumnWidth>& widths) {
  QByteArray head = kDeclaration + "<worksheet xmlns=\"" + kMainNamespace + "\" xmlns:r=\"" + kRelationshipTypes +
                    "\"><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                    "<sheetFormatPr defaultRowHeight=\"15\"/>";
  if (!widths.isEmpty()) {
    head += "<cols>";
    for (const ColumnWidth& w : widths) {
      const QByteArray position = QByteArray::number(w.column + 1);
      head += "<col min=\"" + position + "\" max=\"" + position + "\" width=\"" + storedWidth(w.width) +
              "\" customWidth=\"1\"/>";
    }
    head += "</cols>";
  }
  // The head ends with <sheetData> left open; sheetTail closes it, and rows go in between.
  return head + "<sheetData>";
}

QByteArray sheetTail() {
  return "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
         "footer=\"0.3\"/></worksheet>";
}

// Bijective base 26. For example, column 27 gives n=28: (28-1)%26=1 gives 'B', then n=(28-1)/26=1
// gives 'A', then n=0 stops, so the result is "AB".
QByteArray columnLetters(int column) {
  QByteArray letters;
  for (int n = column + 1; n > 0; n = (n - 1) / 26) letters.prepend(char('A' + (n - 1) % 26));
  return letters;
}

bool hasOuterBlanks(QStringView text) {
  const auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  return !text.isEmpty() && (blank(text.front()) || blank(text.back()));
}

// Runs of ordinary characters are converted with one toUtf8 call each. flushPlain(to) copies the
// pending run up to `to` and skips the character at `to`, which the caller writes itself. The
// final call copies whatever run is left.
void appendText(QByteArray& out, QStringView text) {
  qsizetype plainFrom = 0;
  const auto flushPlain = [&](qsizetype to) {
    if (to > plainFrom) out += text.mid(plainFrom, to - plainFrom).toUtf8();
    plainFrom = to + 1;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    switch (c) {
      // '"' and '\'' stay literal, since this is a text node and not an attribute.
      case u'&': flushPlain(i); out += "&amp;"; continue;
      case u'<': flushPlain(i); out += "&lt;"; continue;
      case u'>': flushPlain(i); out += "&gt;"; continue;
      default: break;
    }
    // A literal "_x0041_" is written as "_x005F_x0041_". The reader then decodes the first escape
    // back to '_' and leaves the rest as it is.
    if (c == u'_' && startsEscapeLookalike(text, i)) {
      flushPlain(i);
      appendEscape(out, c);
    } else if (!isXmlCharacter(c)) {
      flushPlain(i);
      appendEscape(out, c);
    }
  }
  flushPlain(text.size());
}

}  // namespace hc::xlsx_markup
