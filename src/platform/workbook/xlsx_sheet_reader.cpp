#include "platform/workbook/xlsx_sheet_reader.h"

#include <QDateTime>
#include <cctype>
#include <charconv>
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

struct CellPosition {
  int row = -1;
  int column = -1;
};

// "B12" -> row 11, column 1; anything else leaves the part it lacks at -1.
CellPosition parseReference(std::string_view reference) {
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
  const QDateTime moment = QDateTime::fromString(text, Qt::ISODate);
  if (moment.isValid()) {
    if (moment.time() == QTime(0, 0)) return moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  }
  return text;
}

// Reads <worksheet><sheetData><row><c> as the part streams by; only the
// cells with text are kept.
class SheetCellReader : public XmlStreamParser::Handler {
 public:
  SheetCellReader(XlsxPackage& package, const QString& path, XlsxSharedStrings sharedStrings,
                  QList<NumberFormatKind> formatKinds, bool date1904)
      : package_(package),
        text_(path),
        sharedStrings_(std::move(sharedStrings)),
        formatKinds_(std::move(formatKinds)),
        date1904_(date1904) {}

  SheetText take() { return std::move(text_); }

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
    open_.push_back(node);
    if (node == Node::SheetData) sheetDataSeen_ = true;
    if (node == Node::Row) startRow(attributes);
    if (node == Node::Cell) startCell(attributes);
    if (node == Node::Value) valueSeen_ = true;
  }

  void endElement(std::string_view) override {
    const Node node = open_.back();
    open_.pop_back();
    if (node == Node::InsideInlineString) inlineString_.endElement();
    if (node == Node::Cell) endCell();
  }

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

  void startRow(const XmlStreamParser::Attributes& attributes) {
    int given = 0;
    const std::string_view r = attributes.value("r");
    std::from_chars(r.data(), r.data() + r.size(), given);
    row_ = given > 0 ? given - 1 : row_ + 1;
    column_ = -1;
  }

  void startCell(const XmlStreamParser::Attributes& attributes) {
    const CellPosition position = parseReference(attributes.value("r"));
    column_ = position.column >= 0 ? position.column : column_ + 1;
    cellRow_ = position.row >= 0 ? position.row : row_;
    if (cellRow_ < 0 || cellRow_ >= kXlsxRows || column_ >= kXlsxColumns)
      package_.fail(QStringLiteral("单元格位置超出范围"));

    const std::string_view type = attributes.value("t");
    type_ = type == "s"           ? CellType::Shared
            : type == "inlineStr" ? CellType::Inline
            : type == "b"         ? CellType::Boolean
            : type == "d"         ? CellType::Iso
            : type == "str" || type == "e" ? CellType::Plain
                                           : CellType::Number;
    const std::string_view style = attributes.value("s");
    style_ = 0;
    std::from_chars(style.data(), style.data() + style.size(), style_);
    value_.clear();
    valueSeen_ = false;
    inlineString_.clear();
  }

  void endCell() {
    const QString value = trimCellText(cellText());
    if (value.isEmpty()) return;
    text_.set(cellRow_, column_, value);
    if (text_.cellCount() > workbook_limits::kMaxSheetCells)
      package_.failTooLarge(
          QStringLiteral("工作表的单元格超过%1个").arg(workbook_limits::kMaxSheetCells));
  }

  QString cellText() {
    switch (type_) {
      case CellType::Shared:
        return sharedString();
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
        break;
    }
    return numberText();
  }

  QString sharedString() {
    const qint64 index = parseIndex(value_);
    if (index < 0 || index >= sharedStrings_.size())
      package_.fail(QStringLiteral("共享字符串编号%1不存在").arg(utf8Text(value_)));
    return sharedStrings_.text(index);
  }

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
  XlsxSharedStrings sharedStrings_;
  QList<NumberFormatKind> formatKinds_;
  bool date1904_;

  std::vector<Node> open_;
  bool sheetDataSeen_ = false;
  int row_ = -1;
  int column_ = -1;
  int cellRow_ = -1;
  CellType type_ = CellType::Number;
  int style_ = 0;
  std::string value_;
  bool valueSeen_ = false;
  StringItemText inlineString_;
};

bool isTrue(const pugi::xml_attribute& attribute) {
  const QLatin1StringView value(attribute.value());
  return value == QLatin1StringView("1") || value == QLatin1StringView("true");
}

// The worksheet shown when the workbook was saved (its active tab), else the
// first worksheet: a chart sheet has no cells to read.
QString activeWorksheetPart(XlsxPackage& package, const pugi::xml_node& workbook,
                            const QHash<QString, XlsxPackage::Relationship>& relations) {
  QStringList worksheetParts;
  QString activePart;
  const int activeTab = childNamed(childNamed(workbook, "bookViews"), "workbookView")
                            .attribute("activeTab")
                            .as_int(0);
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

QString relatedPart(const QHash<QString, XlsxPackage::Relationship>& relations, const char* type) {
  for (const XlsxPackage::Relationship& relation : relations)
    if (relation.type == QLatin1StringView(type)) return relation.part;
  return {};
}

}  // namespace

SheetText readXlsxActiveSheet(const QString& path) {
  XlsxPackage package(path);
  const QString workbookPart = package.workbookPart();
  const auto workbookXml = package.xml(workbookPart, true);
  const pugi::xml_node workbook = childNamed(*workbookXml, "workbook");
  if (!workbook) package.fail(QStringLiteral("缺少工作簿定义"));

  const auto relations = package.relationships(workbookPart);
  const QString sheetPart = activeWorksheetPart(package, workbook, relations);
  const bool date1904 = isTrue(childNamed(workbook, "workbookPr").attribute("date1904"));

  XlsxSharedStrings sharedStrings;
  if (const QString part = relatedPart(relations, "sharedStrings"); !part.isEmpty())
    sharedStrings = readXlsxSharedStrings(package, part);
  QList<NumberFormatKind> formatKinds;
  if (const QString part = relatedPart(relations, "styles"); !part.isEmpty())
    formatKinds = readXlsxCellFormatKinds(package, part);

  SheetCellReader reader(package, path, std::move(sharedStrings), std::move(formatKinds),
                         date1904);
  package.parse(sheetPart, true, reader);
  return reader.take();
}

}  // namespace hc
