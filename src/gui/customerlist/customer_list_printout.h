#pragma once

#include <QString>

#include "platform/report/report_data.h"

class QWidget;

namespace hc {

class DataGrid;

// The template of the customer list's printout (客户资料).
inline const QString kCustomerListTemplate = QStringLiteral("客户资料.json");

// The grid's rows as the printout's rows, in the order shown: a "序号" column
// first, then every column of the result, money columns as exact amounts with
// two decimals (so the summary's sums are exact), others as the grid shows them.
ReportRows customerListRows(const DataGrid& grid);

// Fills the customer-list template (the user's copy when there is one) with the
// grid's rows and shows it in the print preview. `caption` is the list's
// title ("2026年度客户资料"). Problems are said through Prompt.
void printCustomerList(QWidget* parent, const QString& dataFolder, const DataGrid& grid, const QString& caption);

}  // namespace hc
