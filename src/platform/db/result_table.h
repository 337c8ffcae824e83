#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace hc {

// The rows a select returned, detached from the connection, for grids and exports.
// Money columns hold their raw ten-thousandths as qint64; dates hold ISO text.
struct ResultTable {
  QStringList columns;
  QList<QVariantList> rows;

  int columnIndex(const QString& name) const { return columns.indexOf(name, 0); }
  int rowCount() const { return int(rows.size()); }
};

}  // namespace hc
