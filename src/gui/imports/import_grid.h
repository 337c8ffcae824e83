#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace hc {

class DataGrid;

// How the grids of one import window show staged rows: the workbook row
// number as a whole number (it sorts as one) and the money columns summed in
// the footer.
struct ImportGridKind {
  QString rowNumberColumn;
  QStringList sumColumns;
};

// A grid named `name` showing `columns` in that order.
DataGrid* importGrid(QWidget* parent, const char* name, const ImportGridKind& kind, const QStringList& columns);

}  // namespace hc
