#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include "platform/workbook/cell_text.h"

namespace hc {

// The text of a shared or inline string item: its plain <t>, or its rich-text
// runs joined; phonetic hints are left out and _xHHHH_ escapes decoded.
QString xlsxStringItemText(const pugi::xml_node& item);

// Every item of sharedStrings.xml, by index.
QStringList readXlsxSharedStrings(const pugi::xml_document& sharedStrings);

// For each cell format (cellXfs, by the cells' s index) how its numbers show.
QList<NumberFormatKind> readXlsxCellFormatKinds(const pugi::xml_document& styles);

}  // namespace hc
