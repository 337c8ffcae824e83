/*
 * Presents a ResultTable through a list of source row indices, order_, and a list of shown source
 * columns, shown_, with a row-number column in front. Sorting rebuilds order_ through
 * sortedRowOrder and remembers the sort by column name, so reset() can drop it when that name is
 * gone. Paging goes through MoreRows: fetchMore asks it for the next page, and new rows arrive
 * through appendRows.
 */
#include "gui/widgets/grid_table_model.h"

#include <utility>

#include "gui/widgets/grid_cell_format.h"
#include "gui/widgets/grid_row_order.h"

namespace hc {

const QString GridTableModel::kRowNumberTitle = QStringLiteral("序号");

GridTableModel::GridTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridTableModel::reset(ResultTable table, QList<ColumnKind> kinds, QList<int> shownColumns) {
  beginResetModel();
  table_ = std::move(table);
  // A new table starts with no pending pages until setMoreRows is called again.
  more_ = {};
  kinds_ = std::move(kinds);
  shown_ = std::move(shownColumns);
  // The sort survives only when its column name is still in the new table; otherwise the rows come
  // back in source order.
  if (table_.columnIndex(sortName_) < 0) sortName_.clear();
  order_ = orderFor(sortColumn(), sortOrder_);
  endResetModel();
}

void GridTableModel::setShownColumns(QList<int> shownColumns) {
  beginResetModel();
  // This changes the column count, hence a reset; the row order does not depend on which columns
  // are shown.
  shown_ = std::move(shownColumns);
  endResetModel();
}

void GridTableModel::setKinds(QList<ColumnKind> kinds) {
  kinds_ = std::move(kinds);
  // A new kind can change the key type, e.g. from text to number, so an active sort is redone; the
  // full dataChanged then refreshes text and alignment.
  if (!sortName_.isEmpty()) sortRows(sortColumn(), sortOrder_);
  if (rowCount() > 0 && columnCount() > 0)
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridTableModel::setTitle(const QString& column, const QString& title) {
  titles_.insert(column, title);
  const int section = modelColumn(table_.columnIndex(column));
  if (section >= 0) Q_EMIT headerDataChanged(Qt::Horizontal, section, section);
}

void GridTableModel::sortRows(int sourceColumn, Qt::SortOrder order) {
  // A layout change rather than a reset keeps column widths, and moving the
  // persistent indexes keeps the current record current.
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // oldOrder is kept to find which source row each persistent index showed before the change.
  const QList<int> oldOrder = std::exchange(order_, orderFor(sourceColumn, order));
  // A column of -1 clears the name, which sortColumn() reads as unsorted.
  sortName_ = sourceColumn >= 0 ? table_.columns.value(sourceColumn) : QString();
  sortOrder_ = order;
  QList<int> displayRowOf(order_.size());
  // displayRowOf inverts the new order: with order_ [2, 0, 1], source row 0 is shown at display
  // row 1, so an index that showed source 0 at old row 0 moves to row 1.
  for (int row = 0; row < order_.size(); ++row) displayRowOf[order_[row]] = row;
  const QModelIndexList persistent = persistentIndexList();
  for (const QModelIndex& from : persistent)
    changePersistentIndex(from, index(displayRowOf.value(oldOrder.value(from.row())), from.column()));
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridTableModel::appendRows(QList<QVariantList> rows) {
  if (rows.isEmpty()) return;
  const int first = int(table_.rows.size());
  beginInsertRows({}, int(order_.size()), int(order_.size() + rows.size()) - 1);
  table_.rows += std::move(rows);
  // New source rows go to the end of order_ without being sorted in.
  for (int row = first; row < table_.rows.size(); ++row) order_.append(row);
  endInsertRows();
}

// Only the top level fetches; an empty MoreRows reports no rows left.
bool GridTableModel::canFetchMore(const QModelIndex& parent) const { return !parent.isValid() && more_.any(); }

void GridTableModel::fetchMore(const QModelIndex& parent) {
  if (canFetchMore(parent)) more_.fetch();
}

int GridTableModel::sortColumn() const {
  return sortName_.isEmpty() ? -1 : table_.columnIndex(sortName_);
}

QList<int> GridTableModel::orderFor(int sourceColumn, Qt::SortOrder order) const {
  if (sourceColumn < 0) return originalRowOrder(table_.rowCount());
  return sortedRowOrder(table_, sourceColumn, kind(sourceColumn), order);
}

int GridTableModel::sourceColumn(int modelColumn) const {
  // Model column 0 is the row number, so model column c shows shown_[c - 1]; e.g. with shown_ [4,
  // 2], model column 2 shows source column 2.
  return modelColumn >= 1 ? shown_.value(modelColumn - 1, -1) : -1;
}

int GridTableModel::modelColumn(int sourceColumn) const {
  const int position = sourceColumn >= 0 ? int(shown_.indexOf(sourceColumn)) : -1;
  return position >= 0 ? position + 1 : -1;
}

QVariant GridTableModel::value(int displayRow, int sourceColumn) const {
  const int row = sourceRow(displayRow);
  // Display rows past the end give an empty value instead of reading out of range.
  return row >= 0 ? table_.rows.at(row).value(sourceColumn) : QVariant();
}

QString GridTableModel::text(int displayRow, int sourceColumn) const {
  return gridCellText(value(displayRow, sourceColumn), kind(sourceColumn));
}

int GridTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(order_.size());
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.size()) + 1;
}

void GridTableModel::setCellBackground(CellBackground background) {
  background_ = std::move(background);
  if (rowCount() > 0 && columnCount() > 0)
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int source = sourceColumn(index.column());
  if (role == Qt::DisplayRole)
    return source < 0 ? QString::number(index.row() + 1) : text(index.row(), source);
  if (role == Qt::BackgroundRole && background_) {
    // The callback gets the source row, so a colour stays with its record when the record moves;
    // the row-number column is passed under its title.
    const QColor colour = background_(sourceRow(index.row()), source < 0 ? kRowNumberTitle : table_.columns.at(source));
    return colour.isValid() ? QVariant(colour) : QVariant();
  }
  if (role == Qt::TextAlignmentRole) {
    if (source < 0) return int(Qt::AlignCenter);
    return int(gridCellAlignment(kind(source)));
  }
  return {};
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (section == 0) return kRowNumberTitle;
  const QString name = table_.columns.value(sourceColumn(section));
  // A title set with setTitle replaces the column name; untitled columns show the name itself.
  return titles_.value(name, name);
}

}  // namespace hc
