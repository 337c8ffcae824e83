/*
 * Creates a named DataGrid for an import window, with the kind's row-number column typed as
 * integer, the given columns visible and the kind's footer sums.
 */
#include "gui/imports/import_grid.h"

#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"

namespace hc {

DataGrid* importGrid(QWidget* parent, const char* name, const ImportGridKind& kind, const QStringList& columns) {
  auto* grid = named(new DataGrid(parent), name);
  grid->setColumnKind(kind.rowNumberColumn, ColumnKind::Integer);
  grid->setVisibleColumns(columns);
  grid->setFooterSumColumns(kind.sumColumns);
  return grid;
}

}  // namespace hc
