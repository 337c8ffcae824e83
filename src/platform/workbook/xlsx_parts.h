#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "platform/workbook/cell_text.h"

namespace hc {

class XlsxPackage;

// Gathers the text of a string item (<si> of the shared strings, <is> of an
// inline string) from the elements inside it: its plain <t>, or the <t> of
// its rich-text runs; phonetic hints are left out.
class StringItemText {
 public:
  void clear();
  // Elements and text inside the item, the item's own tags excluded.
  void startElement(std::string_view localName);
  void endElement();
  void characters(std::string_view text);

  // The text as written, in UTF-8, with _xHHHH_ escapes still in it.
  const std::string& utf8() const { return text_; }
  // The text with _xHHHH_ escapes decoded.
  QString text() const;

 private:
  enum class Kind : char { Text, Run, Other };
  std::vector<Kind> open_;
  std::string text_;
};

// Characters XML cannot hold are written as _xHHHH_ ("_x000D_" for a carriage
// return, "_x005F_" for the underscore itself).
QString decodeXlsxEscapes(const QString& text);

// The items of sharedStrings.xml, kept as one block of UTF-8 so a large
// table costs little more than its text.
class XlsxSharedStrings {
 public:
  qsizetype size() const { return ends_.size(); }
  // The item's text with escapes decoded; index must lie within size().
  QString text(qsizetype index) const;
  void append(std::string_view utf8);

 private:
  QByteArray bytes_;
  QList<quint32> ends_;  // where each item ends in bytes_
};

// Every item of the shared strings part, by index.
XlsxSharedStrings readXlsxSharedStrings(XlsxPackage& package, const QString& part);

// For each cell format (cellXfs, by the cells' s index) how its numbers show.
QList<NumberFormatKind> readXlsxCellFormatKinds(XlsxPackage& package, const QString& part);

}  // namespace hc
