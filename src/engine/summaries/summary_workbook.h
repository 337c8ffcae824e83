#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/db/result_table.h"

namespace hc {

// A column of a summary export: the result column, its heading, and whether it holds money.
struct SummaryColumn {
  QString column;
  QString heading;
  bool money = false;
  int decimals = 2;  // a printed money column's places
};

// The columns each summary shows and exports, in order.
QList<SummaryColumn> districtTakingsColumns();
QList<SummaryColumn> districtAreaColumns();
QList<SummaryColumn> dailyTakingsColumns();
QList<SummaryColumn> takingsSplitColumns();  // the days by operator and payment method

// Writes the rows to an .xlsx workbook: headings in row 1, one row per result
// row, money as exact numbers, the rest as text. Throws WorkbookError when the
// file cannot be written; nothing is left behind then.
void writeSummaryWorkbook(const QString& path, const ResultTable& rows, const QList<SummaryColumn>& columns,
                          const QString& sheetName);

}  // namespace hc
