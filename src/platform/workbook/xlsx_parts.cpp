#include "platform/workbook/xlsx_parts.h"

#include <QHash>

#include "platform/workbook/xlsx_package.h"

namespace hc {

namespace {

bool isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters XML cannot hold are written as _xHHHH_ ("_x000D_" for a carriage
// return, "_x005F_" for the underscore itself).
QString decodeEscapes(const QString& text) {
  if (!text.contains(QStringLiteral("_x"))) return text;
  QString decoded;
  decoded.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_' &&
        isHexDigit(text[i + 2]) && isHexDigit(text[i + 3]) && isHexDigit(text[i + 4]) &&
        isHexDigit(text[i + 5])) {
      decoded += QChar(char16_t(text.mid(i + 2, 4).toUShort(nullptr, 16)));
      i += 6;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

QString xlsxStringItemText(const pugi::xml_node& item) {
  QString text;
  for (pugi::xml_node child : item.children()) {
    if (hasLocalName(child, "t")) {
      text += QString::fromUtf8(child.child_value());
    } else if (hasLocalName(child, "r")) {
      text += QString::fromUtf8(childNamed(child, "t").child_value());
    }
  }
  return decodeEscapes(text);
}

QStringList readXlsxSharedStrings(const pugi::xml_document& sharedStrings) {
  QStringList items;
  for (pugi::xml_node item : childNamed(sharedStrings, "sst").children())
    if (hasLocalName(item, "si")) items.append(xlsxStringItemText(item));
  return items;
}

QList<NumberFormatKind> readXlsxCellFormatKinds(const pugi::xml_document& styles) {
  const pugi::xml_node styleSheet = childNamed(styles, "styleSheet");
  QHash<int, QString> customCodes;
  for (pugi::xml_node format : childNamed(styleSheet, "numFmts").children())
    if (hasLocalName(format, "numFmt"))
      customCodes.insert(format.attribute("numFmtId").as_int(-1),
                         QString::fromUtf8(format.attribute("formatCode").value()));

  QList<NumberFormatKind> kinds;
  for (pugi::xml_node xf : childNamed(styleSheet, "cellXfs").children()) {
    if (!hasLocalName(xf, "xf")) continue;
    const int id = xf.attribute("numFmtId").as_int(0);
    kinds.append(classifyNumberFormat(id, customCodes.value(id)));
  }
  return kinds;
}

}  // namespace hc
