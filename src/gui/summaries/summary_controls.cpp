/*
 * Helpers shared by the summary dialogs: date boxes, reading a ticked date range together with its
 * refusal, setting up grid columns and footer sums, turning a result table into chart bars, and
 * exporting a grid to a workbook.
 */
#include "gui/summaries/summary_controls.h"

#include <QCheckBox>
#include <QDateEdit>

#include "gui/widgets/data_grid.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/workbook_export.h"

namespace hc {

QDateEdit* summaryDatePicker(QWidget* parent, const char* name) {
  auto* edit = new QDateEdit(QDate::currentDate(), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(u"yyyy-MM-dd"_qs);
  return edit;
}

// ok is set to true first, so every return leaves it defined. A refused range is still returned,
// but with ok false.
std::optional<DayRange> checkedDays(QWidget* parent, const QCheckBox* box, const QDateEdit* from, const QDateEdit* to,
                                    bool* ok) {
  *ok = true;
  if (!box->isChecked()) return std::nullopt;
  const DayRange days{from->date(), to->date()};
  if (auto refusal = dayRangeRefusal(days)) {
    Prompt::current().warning(parent, *refusal);
    *ok = false;
  }
  return days;
}

void showSummaryColumns(DataGrid* grid, const QList<SummaryColumn>& columns) {
  QStringList names, sums;
  for (const SummaryColumn& c : columns) {
    names.append(c.column);
    grid->setColumnTitle(c.column, c.heading);
    grid->setColumnKind(c.column, c.money ? ColumnKind::Money : ColumnKind::Text);
    // A sum of percentages means nothing.
    if (c.money && c.decimals == 2) sums.append(c.column);
  }
  grid->setVisibleColumns(names);
  grid->setFooterSumColumns(sums);
}

TakingsSeries takingsSeriesOf(const ResultTable& rows, const QStringList& labelColumns, const QString& amountColumn,
                              const QString& title) {
  TakingsSeries series{title, {}, {}};
  // The amount column is looked up once; the label columns are looked up again for each row.
  const int amount = rows.columnIndex(amountColumn);
  for (const QVariantList& row : rows.rows) {
    QStringList parts;
    for (const QString& c : labelColumns) parts.append(row.value(rows.columnIndex(c)).toString());
    series.labels.append(parts.join(u' '));
    // Cells hold raw integer money, read with toLongLong. A missing or non-numeric cell gives 0.
    series.amounts.append(Money::fromRaw(row.value(amount).toLongLong()));
  }
  return series;
}

void exportSummary(QWidget* parent, const QString& suggestedName, const DataGrid* grid,
                   const QList<SummaryColumn>& columns) {
  // The lambda runs only once a path has been chosen, and reads grid->table() at that moment.
  exportWorkbook(parent, suggestedName, [&](const QString& path) {
    writeSummaryWorkbook(path, grid->table(), columns, suggestedName);
  });
}

}  // namespace hc
