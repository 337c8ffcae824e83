#include "platform/workbook/xlsx_sheet_reader.h"

#include <QDateTime>
#include <charconv>
#include <cstring>
#include <optional>

#include "platform/workbook/cell_text.h"
#include "platform/workbook/column_letters.h"
#include "platform/workbook/xlsx_package.h"
#include "platform/workbook/xlsx_parts.h"

namespace hc {

namespace {

constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

struct CellPosition {
  int row = -1;
  int column = -1;
};

// "B12" -> row 11, column 1; anything else leaves the part it lacks at -1.
CellPosition parseReference(const char* reference) {
  const QString text = QString::fromLatin1(reference);
  qsizetype split = 0;
  while (split < text.size() && text[split].isLetter()) ++split;
  CellPosition position;
  position.column = columnIndexFromLetters(QStringView(text).left(split));
  bool ok = false;
  const int row = QStringView(text).mid(split).toInt(&ok);
  if (ok) position.row = row - 1;
  return position;
}

std::optional<double> parseNumber(const char* text) {
  while (*text == ' ') ++text;
  if (*text == '+') ++text;
  const char* end = text + std::strlen(text);
  while (end > text && end[-1] == ' ') --end;
  double value = 0;
  const auto result = std::from_chars(text, end, value);
  if (result.ec != std::errc() || result.ptr != end || text == end) return std::nullopt;
  return value;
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

class SheetCellReader {
 public:
  SheetCellReader(XlsxPackage& package, QStringList sharedStrings,
                  QList<NumberFormatKind> formatKinds, bool date1904)
      : package_(package),
        sharedStrings_(std::move(sharedStrings)),
        formatKinds_(std::move(formatKinds)),
        date1904_(date1904) {}

  SheetText read(const pugi::xml_document& sheet) {
    SheetText text;
    const pugi::xml_node data = childNamed(childNamed(sheet, "worksheet"), "sheetData");
    int row = -1;
    for (pugi::xml_node rowNode : data.children()) {
      if (!hasLocalName(rowNode, "row")) continue;
      const int given = rowNode.attribute("r").as_int(0);
      row = given > 0 ? given - 1 : row + 1;
      int column = -1;
      for (pugi::xml_node cell : rowNode.children()) {
        if (!hasLocalName(cell, "c")) continue;
        const CellPosition position = parseReference(cell.attribute("r").value());
        column = position.column >= 0 ? position.column : column + 1;
        const int cellRow = position.row >= 0 ? position.row : row;
        if (cellRow < 0 || cellRow >= kMaxRows || column >= kMaxColumns)
          package_.fail(QStringLiteral("单元格位置超出范围"));
        const QString value = trimCellText(cellText(cell));
        if (!value.isEmpty()) text.set(cellRow, column, value);
      }
    }
    return text;
  }

 private:
  QString cellText(const pugi::xml_node& cell) {
    const QLatin1StringView type(cell.attribute("t").value());
    const char* value = childNamed(cell, "v").child_value();
    if (type == QLatin1StringView("s")) return sharedString(value);
    if (type == QLatin1StringView("inlineStr")) return xlsxStringItemText(childNamed(cell, "is"));
    if (type == QLatin1StringView("b"))
      return *value ? QString::fromLatin1(std::strcmp(value, "0") == 0 ? "FALSE" : "TRUE")
                    : QString();
    if (type == QLatin1StringView("d")) return isoCellText(QString::fromUtf8(value).trimmed());
    if (type == QLatin1StringView("str") || type == QLatin1StringView("e"))
      return QString::fromUtf8(value);
    return numberText(value, cell.attribute("s").as_int(0));
  }

  QString sharedString(const char* value) {
    bool ok = false;
    const int index = QByteArray(value).trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= sharedStrings_.size())
      package_.fail(QStringLiteral("共享字符串编号%1不存在").arg(QString::fromUtf8(value)));
    return sharedStrings_[index];
  }

  QString numberText(const char* value, int style) {
    if (!*value) return {};
    const std::optional<double> number = parseNumber(value);
    if (!number) return QString::fromUtf8(value);
    const NumberFormatKind kind =
        style >= 0 && style < formatKinds_.size() ? formatKinds_[style] : NumberFormatKind::Number;
    return kind == NumberFormatKind::Number ? generalNumberText(*number)
                                            : serialDateText(*number, kind, date1904_);
  }

  XlsxPackage& package_;
  QStringList sharedStrings_;
  QList<NumberFormatKind> formatKinds_;
  bool date1904_;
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

  QStringList sharedStrings;
  if (const QString part = relatedPart(relations, "sharedStrings"); !part.isEmpty())
    sharedStrings = readXlsxSharedStrings(*package.xml(part, false));
  QList<NumberFormatKind> formatKinds;
  if (const QString part = relatedPart(relations, "styles"); !part.isEmpty())
    formatKinds = readXlsxCellFormatKinds(*package.xml(part, false));

  SheetCellReader reader(package, std::move(sharedStrings), std::move(formatKinds), date1904);
  return reader.read(*package.xml(sheetPart, true));
}

}  // namespace hc
