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

// The items of sharedStrings.xml that a sheet uses, kept as one block of
// UTF-8 so a large table costs little more than the text kept.
class XlsxSharedStrings {
 public:
  // Whether the item was read and kept.
  bool has(quint32 index) const;
  // The item's text with escapes decoded; has(index) must hold.
  QString text(quint32 index) const;
  void append(quint32 index, std::string_view utf8);

 private:
  qsizetype position(quint32 index) const;

  QByteArray bytes_;
  std::vector<quint32> indexes_;  // ascending
  std::vector<qsizetype> ends_;   // where each kept item ends in bytes_
};

// The items of the shared strings part whose indexes are `wanted`
// (ascending); the others are passed over as they stream by.
XlsxSharedStrings readXlsxSharedStrings(XlsxPackage& package, const QString& part,
                                        const std::vector<quint32>& wanted);

// For each cell format (cellXfs, by the cells' s index) how its numbers show.
QList<NumberFormatKind> readXlsxCellFormatKinds(XlsxPackage& package, const QString& part);

}  // namespace hc
