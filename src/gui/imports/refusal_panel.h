#pragma once

#include <QString>
#include <initializer_list>

class QGroupBox;
class QWidget;

namespace hc {

class DataGrid;
struct ResultTable;

// A titled panel around `grid` listing the rows an import refused (workbook
// row number and why); hidden until it has rows to show.
QGroupBox* refusalPanel(QWidget* parent, const QString& title, const char* name, DataGrid* grid);

// Fills the panel's grid; the panel shows exactly while it lists rows, so a
// panel left from an earlier check does not stay up empty.
void showRefusals(QGroupBox* panel, DataGrid* grid, const ResultTable& rows);

// After applying or clearing, the refused rows listed no longer wait.
void hidePanels(std::initializer_list<QGroupBox*> panels);

}  // namespace hc
