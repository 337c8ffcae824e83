#pragma once

#include <QList>

namespace hc {

class DataGrid;

// One column of a customer-list grid: the field, its title where it differs,
// and whether the footer sums it.
struct ListGridColumn {
  const char16_t* field;
  const char16_t* title = nullptr;
  bool sum = false;
};

// The columns of the current-year grid (DBGrid1), the archive grid (DBGridEh1)
// and the per-region summary (DBGridEh2), in display order after "序号".
const QList<ListGridColumn>& currentListColumns();
const QList<ListGridColumn>& historyListColumns();
const QList<ListGridColumn>& summaryListColumns();

// Shows exactly these columns with their titles and footer sums.
void applyListColumns(DataGrid* grid, const QList<ListGridColumn>& columns);

}  // namespace hc
