#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "engine/core/day_range.h"
#include "engine/summaries/summary_workbook.h"
#include "gui/summaries/takings_chart.h"
#include "platform/db/result_table.h"

class QCheckBox;
class QDateEdit;
class QWidget;

namespace hc {

class DataGrid;

// A date box of the summaries: today, a calendar, ISO display.
QDateEdit* summaryDatePicker(QWidget* parent, const char* name);

// The day range of a "收费时间从 … 到 …" row: nullopt when its box is unchecked.
// A range ending before it starts is refused with a warning; then `ok` is false.
std::optional<DayRange> checkedDays(QWidget* parent, const QCheckBox* box, const QDateEdit* from, const QDateEdit* to,
                                    bool* ok);

// Shows a summary's columns with their titles, money kinds and footer sums.
void showSummaryColumns(DataGrid* grid, const QList<SummaryColumn>& columns);

// The bars of a summary: one per row, labelled by the text of `labelColumns` joined.
TakingsSeries takingsSeriesOf(const ResultTable& rows, const QStringList& labelColumns, const QString& amountColumn,
                              const QString& title);

// "导出到EXCEL": asks for the file and writes the grid's rows to it.
void exportSummary(QWidget* parent, const QString& suggestedName, const DataGrid* grid,
                   const QList<SummaryColumn>& columns);

}  // namespace hc
