/*
 * Reads the active worksheet of an .xlsx package into a SheetText of trimmed cell texts.
 * readXlsxActiveSheet reads the workbook part and its relationships, picks the worksheet part,
 * reads the date1904 flag and the number-format kind of each cell format, then streams the sheet
 * through SheetCellReader. That reader tracks the open elements on a stack. It stores the text of
 * other cells at once, but records shared-string cells only by index. The shared-strings part is
 * read after the sheet, limited to the indexes the kept cells use, and take() then fills those
 * cells in. sharedStringsUsed() and take() must therefore follow parsing, and take() moves the
 * text out, so one reader gives one result.
 */
#include "platform/workbook/xlsx_sheet_reader.h"

#include <QDateTime>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/cell_text.h"
#include "platform/workbook/column_letters.h"
#include "platform/workbook/workbook_limits.h"
#include "platform/workbook/xlsx_package.h"
#include "platform/workbook/xlsx_parts.h"

namespace hc {

namespace {

using workbook_limits::kXlsxColumns;
using workbook_limits::kXlsxRows;

// Zero-based; -1 marks a part the reference did not give.
struct CellPosition {
  int row = -1;
  int column = -1;
};

// "B12" -> row 11, column 1; anything else leaves the part it lacks at -1.
CellPosition parseReference(std::string_view reference) {
  // Besides "B12" giving row 11, "B12x" leaves the row at -1 because the digits must fill the rest
  // of the text. "B0" and "B-3" give negative rows, which startCell treats like a missing row.
  size_t split = 0;
  // Letters end where the digits begin; a byte of a non-ASCII character
  // counts as a letter and makes the column invalid.
  while (split < reference.size() && (std::isalpha(static_cast<unsigned char>(reference[split])) ||
                                      static_cast<unsigned char>(reference[split]) >= 0x80))
    ++split;
  CellPosition position;
  position.column = columnIndexFromLetters(QLatin1StringView(reference.data(), qsizetype(split)));
  int row = 0;
  const char* digits = reference.data() + split;
  const char* end = reference.data() + reference.size();
  const auto result = std::from_chars(digits, end, row);
  if (result.ec == std::errc() && result.ptr == end && digits != end) position.row = row - 1;
  return position;
}

// std::from_chars rejects a leading '+', so one is skipped here; spaces around the number are
// trimmed, e.g. " +1.5 " -> 1.5. Tabs, commas or trailing text give nullopt, and numberText then
// shows the raw value.
std::optional<double> parseNumber(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  while (begin < end && *begin == ' ') ++begin;
  if (begin < end && *begin == '+') ++begin;
  while (end > begin && end[-1] == ' ') --end;
  double value = 0;
  const auto result = std::from_chars(begin, end, value);
  if (result.ec != std::errc() || result.ptr != end || begin == end) return std::nullopt;
  return value;
}

// A whole number with blanks around it, else -1.
qint64 parseIndex(std::string_view text) {
  // Blanks are space and tab through carriage return: " 12\n" -> 12 and "12a" -> -1. A negative
  // number such as "-5" comes back as it is, and sharedStringIndex rejects it.
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  qint64 value = -1;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : -1;
}

QString utf8Text(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A t="d" cell holds ISO 8601 text.
QString isoCellText(const QString& text) {
  // A moment at midnight shows as the date alone, any other time as date and time to the second;
  // text that does not parse as ISO 8601 is returned unchanged.
  const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
  if (moment.isValid()) {
    if (moment.time() == QTime(0, 0)) return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  return text;
}

// A kept cell that holds a shared string, filled in once the strings it
// needs are read.
struct SharedCell {
  // The index as written in the cell's <v>; row and column are zero-based.
  quint32 index;
  int row;
  int column;
};

// Reads <worksheet><sheetData><row><c> as the part streams by; only the
// cells with text in the kept columns are kept. Shared strings are noted by
// their index: the table is read after the sheet, keeping only the strings
// a kept cell uses.
class SheetCellReader : public XmlStreamParser::Handler {
 public:
  // text_ decides through keeps(column) which columns are stored; per the header, keptColumns 0
  // keeps all of them.
  SheetCellReader(XlsxPackage& package, const QString& path, int keptColumns,
                  QList<NumberFormatKind> formatKinds, bool date1904)
      : package_(package),
        text_(path, keptColumns),
        formatKinds_(std::move(formatKinds)),
        date1904_(date1904) {}

  // The indexes of the shared strings the kept cells use, ascending.
  std::vector<quint32> sharedStringsUsed() const {
    // Sorted and deduplicated, so readXlsxSharedStrings gets the ascending list it expects and
    // take() can binary-search it; cells using 7, 2, 7 give {2, 7}.
    std::vector<quint32> used;
    used.reserve(sharedCells_.size());
    for (const SharedCell& cell : sharedCells_) used.push_back(cell.index);
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());
    return used;
  }

  // The sheet with its shared-string cells filled in; `used` as given by
  // sharedStringsUsed(). Each string is decoded once, and the cells are
  // filled row by row.
  SheetText take(const XlsxSharedStrings& sharedStrings, const std::vector<quint32>& used) {
    // texts runs parallel to used, so a string shared by many cells is decoded and trimmed once.
    std::vector<QString> texts(used.size());
    for (size_t i = 0; i < used.size(); ++i) {
      // With no shared-strings part, sharedStrings is empty, so any index a kept cell uses fails
      // here.
      if (!sharedStrings.has(used[i]))
        package_.fail(QStringLiteral("共享字符串编号%1不存在").arg(used[i]));
      texts[i] = trimCellText(sharedStrings.text(used[i]));
    }
    std::sort(sharedCells_.begin(), sharedCells_.end(), [](const SharedCell& a, const SharedCell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    for (const SharedCell& cell : sharedCells_) {
      // When used comes from sharedStringsUsed(), each cell's index is in it, so lower_bound lands
      // on that exact entry.
      const QString& text = texts[size_t(std::lower_bound(used.begin(), used.end(), cell.index) - used.begin())];
      // A string that trims to empty sets no cell, as endCell does for the other cell types.
      if (!text.isEmpty()) text_.set(cell.row, cell.column, text);
    }
    // Frees the list; text_ is moved out, so a second take() gives nothing useful.
    sharedCells_ = {};
    return std::move(text_);
  }

  // A node counts only on the exact path worksheet/sheetData/row/c/(v or is). Anything else
  // becomes Other, and its children stay Other through the default case. Only the first sheetData
  // and the first <v> of a cell are followed. Every element inside <is> is passed on to
  // inlineString_, which picks out the text it wants.
  void startElement(std::string_view name, const XmlStreamParser::Attributes& attributes) override {
    const Node parent = open_.empty() ? Node::Document : open_.back();
    Node node = Node::Other;
    switch (parent) {
      case Node::Document:
        if (name == "worksheet") node = Node::Worksheet;
        break;
      case Node::Worksheet:
        if (name == "sheetData" && !sheetDataSeen_) node = Node::SheetData;
        break;
      case Node::SheetData:
        if (name == "row") node = Node::Row;
        break;
      case Node::Row:
        if (name == "c") node = Node::Cell;
        break;
      case Node::Cell:
        if (name == "v" && !valueSeen_) node = Node::Value;
        if (name == "is") node = Node::InlineString;
        break;
      case Node::InlineString:
      case Node::InsideInlineString:
        inlineString_.startElement(name);
        node = Node::InsideInlineString;
        break;
      default:
        break;
    }
    // Every element is pushed, Other ones too, so each endElement pops its own entry.
    open_.push_back(node);
    if (node == Node::SheetData) sheetDataSeen_ = true;
    if (node == Node::Row) startRow(attributes);
    if (node == Node::Cell) startCell(attributes);
    if (node == Node::Value) valueSeen_ = true;
    // The text of a cell that is not kept is not gathered.
    if ((node == Node::Value || node == Node::InlineString) && !cellKept_) open_.back() = Node::Other;
  }

  // Relies on the parser pairing each end with a start. Ends inside <is> are forwarded so that
  // StringItemText's own stack stays balanced.
  void endElement(std::string_view) override {
    const Node node = open_.back();
    open_.pop_back();
    if (node == Node::InsideInlineString) inlineString_.endElement();
    if (node == Node::Cell) endCell();
  }

  // Text of one element can arrive in several pieces, so the value is appended to, not replaced.
  void characters(std::string_view text) override {
    if (open_.empty()) return;
    if (open_.back() == Node::Value) value_.append(text);
    if (open_.back() == Node::InlineString || open_.back() == Node::InsideInlineString)
      inlineString_.characters(text);
  }

 private:
  enum class Node : char {
    Document, Worksheet, SheetData, Row, Cell, Value, InlineString, InsideInlineString, Other
  };
  enum class CellType : char { Number, Shared, Inline, Boolean, Iso, Plain };

  // rowElements_ counts <row> elements, not distinct row numbers.
  void startRow(const XmlStreamParser::Attributes& attributes) {
    // A sheet has no more rows; a file that repeats them only costs time.
    if (++rowElements_ > kXlsxRows)
      package_.failTooLarge(QStringLiteral("工作表超过%1行").arg(kXlsxRows));
    // An absent or unparsable r leaves given at 0, so the row follows the previous one: the first
    // such row is 0, and r="5" gives row 4. column_ resets so that cells without r start at column
    // 0.
    int given = 0;
    const std::string_view r = attributes.value("r");
    std::from_chars(r.data(), r.data() + r.size(), given);
    row_ = given > 0 ? given - 1 : row_ + 1;
    column_ = -1;
  }

  // column_ is either a parsed column (at least 0) or the previous one plus 1 (previous at least
  // -1), so only its upper bound needs checking.
  void startCell(const XmlStreamParser::Attributes& attributes) {
    const CellPosition position = parseReference(attributes.value("r"));
    column_ = position.column >= 0 ? position.column : column_ + 1;
    cellRow_ = position.row >= 0 ? position.row : row_;
    if (cellRow_ < 0 || cellRow_ >= kXlsxRows || column_ >= kXlsxColumns)
      package_.fail(QStringLiteral("单元格位置超出范围"));
    cellKept_ = text_.keeps(column_);

    // An absent or unknown t reads as a number; "str" (a formula's string) and "e" (an error) are
    // shown as their raw text.
    const std::string_view type = attributes.value("t");
    type_ = type == "s"           ? CellType::Shared
            : type == "inlineStr" ? CellType::Inline
            : type == "b"         ? CellType::Boolean
            : type == "d"         ? CellType::Iso
            : type == "str" || type == "e" ? CellType::Plain
                                           : CellType::Number;
    // With no s attribute the style stays 0.
    const std::string_view style = attributes.value("s");
    style_ = 0;
    std::from_chars(style.data(), style.data() + style.size(), style_);
    // One reader handles every cell, so the per-cell state is reset here.
    value_.clear();
    valueSeen_ = false;
    inlineString_.clear();
  }

  // A shared cell is recorded even if its string will trim to empty; take() drops it then. The
  // size check counts both stored cells and pending shared ones.
  void endCell() {
    if (!cellKept_) return;
    if (type_ == CellType::Shared) {
      sharedCells_.push_back({sharedStringIndex(), cellRow_, column_});
    } else {
      const QString value = trimCellText(cellText());
      if (value.isEmpty()) return;
      text_.set(cellRow_, column_, value);
    }
    if (text_.cellCount() + qint64(sharedCells_.size()) > workbook_limits::kMaxSheetCells)
      package_.failTooLarge(
          QStringLiteral("工作表的单元格超过%1个").arg(workbook_limits::kMaxSheetCells));
  }

  // For a boolean, "0" shows as FALSE, any other non-empty value as TRUE, and an empty value as no
  // text.
  QString cellText() {
    switch (type_) {
      case CellType::Inline:
        return inlineString_.text();
      case CellType::Boolean:
        return value_.empty() ? QString()
                              : QString::fromLatin1(value_ == "0" ? "FALSE" : "TRUE");
      case CellType::Iso:
        return isoCellText(utf8Text(value_).trimmed());
      case CellType::Plain:
        return utf8Text(value_);
      case CellType::Number:
      case CellType::Shared:
        break;
    }
    return numberText();
  }

  // Indexes that are negative, not whole numbers, or past the quint32 range fail, e.g.
  // "4294967296".
  quint32 sharedStringIndex() {
    const qint64 index = parseIndex(value_);
    if (index < 0 || index > std::numeric_limits<quint32>::max())
      package_.fail(QStringLiteral("共享字符串编号%1不存在").arg(utf8Text(value_)));
    return quint32(index);
  }

  // A style index outside formatKinds_, which includes every index when there is no styles part,
  // shows as a general number. For example, s="3" with two known formats gives Number. The other
  // kinds go through serialDateText with the workbook's date system.
  QString numberText() {
    if (value_.empty()) return {};
    const std::optional<double> number = parseNumber(value_);
    if (!number) return utf8Text(value_);
    const NumberFormatKind kind = style_ >= 0 && style_ < formatKinds_.size()
                                      ? formatKinds_[style_]
                                      : NumberFormatKind::Number;
    return kind == NumberFormatKind::Number ? generalNumberText(*number)
                                            : serialDateText(*number, kind, date1904_);
  }

  XlsxPackage& package_;
  SheetText text_;
  std::vector<SharedCell> sharedCells_;
  QList<NumberFormatKind> formatKinds_;
  bool date1904_;

  // Kinds of the open elements, innermost last.
  std::vector<Node> open_;
  bool sheetDataSeen_ = false;
  qint64 rowElements_ = 0;
  // Whether the current cell's column is kept; set anew by each startCell.
  bool cellKept_ = true;
  // Row of the latest <row>, used by cells without a row in their reference.
  int row_ = -1;
  // Column of the latest cell in the current row, -1 before the first.
  int column_ = -1;
  int cellRow_ = -1;
  CellType type_ = CellType::Number;
  int style_ = 0;
  std::string value_;
  bool valueSeen_ = false;
  StringItemText inlineString_;
};

// Only "1" and "true" count as true; an absent attribute reads as empty and so false.
bool isTrue(const pugi::xml_attribute& attribute) {
  const QLatin1StringView value(attribute.value());
  return value == QLatin1StringView("1") || value == QLatin1StringView("true");
}

// The worksheet shown when the workbook was saved (its active tab), else the
// first worksheet: a chart sheet has no cells to read.
QString activeWorksheetPart(XlsxPackage& package, const pugi::xml_node& workbook,
                            const QHash<QString, XlsxPackage::Relationship>& relations) {
  // Without an activeTab attribute, the first tab counts as active.
  QStringList worksheetParts;
  QString activePart;
  const int activeTab = childNamed(childNamed(workbook, "bookViews"), "workbookView")
                            .attribute("activeTab")
                            .as_int(0);
  // tab counts every <sheet> entry, chart sheets included, so it matches activeTab's position. If
  // the active tab is not a worksheet, activePart stays empty and the first worksheet is used.
  int tab = 0;
  for (pugi::xml_node sheet : childNamed(workbook, "sheets").children()) {
    if (!hasLocalName(sheet, "sheet")) continue;
    const auto relation =
        relations.constFind(QString::fromUtf8(attributeNamed(sheet, "id").value()));
    if (relation != relations.cend() && relation->type == u"worksheet") {
      worksheetParts.append(relation->part);
      if (tab == activeTab) activePart = relation->part;
    }
    ++tab;
  }
  if (worksheetParts.isEmpty()) package.fail(QStringLiteral("工作簿中没有工作表"));
  return activePart.isEmpty() ? worksheetParts.first() : activePart;
}

// Empty when no relationship has the type; callers then skip that part.
QString relatedPart(const QHash<QString, XlsxPackage::Relationship>& relations, const char* type) {
  for (const XlsxPackage::Relationship& relation : relations)
    if (relation.type == QLatin1StringView(type)) return relation.part;
  return {};
}

}  // namespace

SheetText readXlsxActiveSheet(const QString& path, int keptColumns) {
  XlsxPackage package(path);
  const QString workbookPart = package.workbookPart();
  const auto workbookXml = package.xml(workbookPart, true);
  const pugi::xml_node workbook = childNamed(*workbookXml, "workbook");
  if (!workbook) package.fail(QStringLiteral("缺少工作簿定义"));

  const auto relations = package.relationships(workbookPart);
  const QString sheetPart = activeWorksheetPart(package, workbook, relations);
  // The flag chooses the date system serialDateText uses for date-formatted numbers.
  const bool date1904 = isTrue(childNamed(workbook, "workbookPr").attribute("date1904"));

  QList<NumberFormatKind> formatKinds;
  // Without a styles part formatKinds stays empty, and every number shows as a general number.
  if (const QString part = relatedPart(relations, "styles"); !part.isEmpty())
    formatKinds = readXlsxCellFormatKinds(package, part);

  SheetCellReader reader(package, path, keptColumns, std::move(formatKinds), date1904);
  package.parse(sheetPart, true, reader);
  XlsxSharedStrings sharedStrings;
  const std::vector<quint32> used = reader.sharedStringsUsed();
  // The shared strings are read only when a kept cell uses them. If cells use them but the part is
  // absent, take() fails on the first index.
  if (const QString part = relatedPart(relations, "sharedStrings"); !part.isEmpty() && !used.empty())
    sharedStrings = readXlsxSharedStrings(package, part, used);
  return reader.take(sharedStrings, used);
}

}  // namespace hc
