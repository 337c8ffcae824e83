#pragma once

#include <QColor>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

#include "gui/widgets/more_rows.h"
#include "platform/db/column_kind.h"
#include "platform/db/result_table.h"
#include "platform/money/money.h"

class QTableView;

namespace hc {

class GridFooter;
class GridTableModel;

// The read-only grid of every window: a ResultTable under a first column
// "序号" (row number 1..n top-down, whatever the sort), values formatted by
// column kind, a footer row with exact sums of the money columns, and title
// clicks cycling ascending, descending, original order.
//
// Children for tests and windows: the table view is objectName() + "_view",
// the footer objectName() + "_footer" (renamed with the grid). In the view,
// logical column 0 is "序号" and column i > 0 is visibleColumns()[i - 1].
class DataGrid : public QWidget {
  Q_OBJECT

 public:
  using KindResolver = std::function<ColumnKind(const QString& column)>;

  // Kind of a column by name for every grid: the schema's lookup, unless
  // replaced here; nullptr restores the schema's lookup.
  static void setColumnKindResolver(KindResolver resolver);

  explicit DataGrid(QWidget* parent = nullptr);
  ~DataGrid() override;

  // Overrides the resolver for this grid.
  void setColumnKind(const QString& column, ColumnKind kind);
  ColumnKind columnKind(const QString& column) const;

  // Shows new rows; the sort is kept while its column is still there, and
  // the first row becomes current.
  void setData(ResultTable table);
  // After setData: the first page of a longer result. The grid asks `more` for
  // the rest as it scrolls and gets them through appendRows; `totals` are the
  // footer sums of the whole result. A title click does not sort while rows
  // are left (it would sort a part only).
  void setMoreRows(MoreRows more, QHash<QString, Money> totals);
  void appendRows(const ResultTable& page);
  const ResultTable& table() const;

  void setColumnTitle(const QString& column, const QString& title);
  // Colours cells (a check that fails, columns to tell apart): called with the
  // row of table() and the column name ("序号" for the first); an invalid colour
  // keeps the grid's own.
  void setCellBackground(std::function<QColor(int tableRow, const QString& column)> background);
  void setColumnVisible(const QString& column, bool visible);
  // Only these columns, in this order (names not in the data are skipped).
  void setVisibleColumns(const QStringList& columns);
  QStringList visibleColumns() const;  // in display order, without 序号

  // Columns summed in the footer (money, or integer columns counted up);
  // by default every money column.
  void setFooterSumColumns(const QStringList& columns);
  // A column whose footer cell shows the number of rows; empty for none.
  // `format` puts the number in place of its "#" ("共#条记录").
  void setFooterCountColumn(const QString& column, const QString& format = QStringLiteral("#"));
  // The footer row's background (the lists show their sums on yellow).
  void setFooterColor(const QColor& color);
  // A column whose title click does not sort.
  void setColumnSortable(const QString& column, bool sortable);
  // Exact sum of a column over all rows (NULLs skipped); an integer column
  // gives whole units, other kinds zero.
  Money footerSum(const QString& column) const;
  // What the footer shows under a column; "合计" under "序号".
  QString footerText(const QString& column) const;

  // The sorted column and direction; empty when in original order.
  QString sortColumn() const;
  Qt::SortOrder sortOrder() const;

  // Rows are counted in the displayed (sorted) order.
  int rowCount() const;
  int currentRow() const;  // -1 when none
  void setCurrentRow(int row);
  QVariant value(int row, const QString& column) const;
  QString displayText(int row, const QString& column) const;  // "序号" gives the row number

  QTableView* view() const { return view_; }

 public Q_SLOTS:
  // Title click: unsorted -> ascending -> descending -> unsorted; another
  // column starts at ascending. Clicks on "序号" change nothing.
  void biaoti_paixu(int logicalColumn);

 Q_SIGNALS:
  void currentRowChanged(int row);
  void rowDoubleClicked(int row);

 private:
  QList<ColumnKind> kindsOf(const QStringList& columns) const;
  QList<int> shownColumns(const ResultTable& table) const;
  bool isFooterSumColumn(const QString& column) const;
  void showColumns();
  void columnsChanged();
  void refreshFooter();
  void showSortIndicator();
  void nameChildren();

  QTableView* view_;
  GridTableModel* model_;
  GridFooter* footer_;
  QHash<QString, ColumnKind> kindOverrides_;
  std::optional<QStringList> columnOrder_;
  QSet<QString> hiddenColumns_;
  QSet<QString> unsortableColumns_;
  std::optional<QStringList> footerSumColumns_;
  QString footerCountColumn_;
  QString footerCountFormat_ = QStringLiteral("#");
  std::optional<QHash<QString, Money>> footerTotals_;  // the whole result's, when paged
};

}  // namespace hc
