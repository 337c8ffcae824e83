/*
 * Builds and drives the panels that list refused import rows. A panel adopts its grid and starts
 * hidden, showRefusals fills the grid and shows the panel only when the table has rows, and
 * hidePanels hides a set of panels at once.
 */
#include "gui/imports/refusal_panel.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "platform/db/result_table.h"

namespace hc {

QGroupBox* refusalPanel(QWidget* parent, const QString& title, const char* name, DataGrid* grid) {
  auto* panel = named(new QGroupBox(title, parent), name);
  // The grid may arrive without a parent; from here on the panel owns it.
  grid->setParent(panel);
  (new QVBoxLayout(panel))->addWidget(grid);
  panel->setVisible(false);
  return panel;
}

void showRefusals(QGroupBox* panel, DataGrid* grid, const ResultTable& rows) {
  grid->setData(rows);
  // An empty table hides the panel even if it was shown before.
  panel->setVisible(rows.rowCount() > 0);
}

void hidePanels(std::initializer_list<QGroupBox*> panels) {
  for (QGroupBox* panel : panels) panel->setVisible(false);
}

}  // namespace hc
