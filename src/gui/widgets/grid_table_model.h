#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "gui/widgets/more_rows.h"
#include "platform/db/column_kind.h"
#include "platform/db/result_table.h"

namespace hc {

// The model behind DataGrid: a ResultTable shown through a row permutation
// (the sort) and a column selection, with the row number "序号" as model
// column 0. Rows are never copied, so sorting a large table moves only ints.
class GridTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  static const QString kRowNumberTitle;  // "序号"

  // The background of a cell by source row and column name; invalid keeps the default.
  using CellBackground = std::function<QColor(int sourceRow, const QString& column)>;

  explicit GridTableModel(QObject* parent = nullptr);

  // New rows, the kind of each source column and the source columns to show.
  // A sort by a column that is still there is kept.
  void reset(ResultTable table, QList<ColumnKind> kinds, QList<int> shownColumns);
  void setShownColumns(QList<int> shownColumns);
  void setKinds(QList<ColumnKind> kinds);
  void setTitle(const QString& column, const QString& title);
  void setCellBackground(CellBackground background);
  // Rows still to come (see MoreRows); cleared by reset().
  void setMoreRows(MoreRows more) { more_ = std::move(more); }
  bool rowsLeft() const { return more_.any(); }
  // Rows after the last, in the original order (never while sorted).
  void appendRows(QList<QVariantList> rows);

  // Sorts by a source column, or restores the original order for column -1.
  void sortRows(int sourceColumn, Qt::SortOrder order);
  int sortColumn() const;  // source column, -1 when unsorted
  Qt::SortOrder sortOrder() const { return sortOrder_; }

  const ResultTable& table() const { return table_; }
  ColumnKind kind(int sourceColumn) const { return kinds_.value(sourceColumn, ColumnKind::Text); }
  int sourceColumn(int modelColumn) const;  // -1 for 序号 or out of range
  int modelColumn(int sourceColumn) const;  // -1 when hidden
  int sourceRow(int displayRow) const { return order_.value(displayRow, -1); }
  QVariant value(int displayRow, int sourceColumn) const;
  QString text(int displayRow, int sourceColumn) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

 private:
  QList<int> orderFor(int sourceColumn, Qt::SortOrder order) const;

  ResultTable table_;
  QList<ColumnKind> kinds_;
  QList<int> shown_;
  QList<int> order_;
  QHash<QString, QString> titles_;
  CellBackground background_;
  QString sortName_;  // kept by name so a reload with other columns drops it
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  MoreRows more_;
};

}  // namespace hc
