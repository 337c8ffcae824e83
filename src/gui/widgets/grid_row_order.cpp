/*
 * Computes a display order of row indices for a result table sorted by one column. Each row first
 * gets one optional key: an integer for numeric kinds, a collation key under the Chinese locale
 * for text, and the formatted text for other kinds. A stable sort over those keys then orders the
 * indices; the rows themselves are never moved.
 */
#include "gui/widgets/grid_row_order.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

#include "gui/widgets/grid_cell_format.h"

namespace hc {

namespace {

// Keys are computed once per row (collation keys above all), so comparisons
// stay cheap on a hundred thousand rows. std::optional orders nullopt first.
template <typename Key>
QList<int> orderByKeys(const std::vector<std::optional<Key>>& keys, Qt::SortOrder order) {
  // Starting from 0..n-1 and sorting stably keeps rows with equal keys in source order.
  QList<int> rows = originalRowOrder(int(keys.size()));
  // Descending swaps the comparison's arguments rather than reversing the result, so ties keep
  // source order and NULLs, which sort first, end up last.
  if (order == Qt::AscendingOrder)
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  else
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return keys[b] < keys[a]; });
  return rows;
}

template <typename Key, typename MakeKey>
std::vector<std::optional<Key>> columnKeys(const ResultTable& table, int column, MakeKey makeKey) {
  std::vector<std::optional<Key>> keys;
  keys.reserve(table.rows.size());
  for (const QVariantList& row : table.rows) {
    // A row too short for the column reads as NULL there.
    const QVariant value = column < row.size() ? row.at(column) : QVariant();
    keys.push_back(value.isNull() ? std::nullopt : makeKey(value));
  }
  return keys;
}

}  // namespace

QList<int> originalRowOrder(int rowCount) {
  QList<int> rows(rowCount);
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

QList<int> sortedRowOrder(const ResultTable& table, int column, ColumnKind kind,
                          Qt::SortOrder order) {
  if (isNumericKind(kind)) {
    auto keys = columnKeys<qint64>(table, column,
                                   [kind](const QVariant& v) { return gridCellNumber(v, kind); });
    return orderByKeys(keys, order);
  }
  if (kind == ColumnKind::Text) {
    // The collator lives only for this call; every key is built with it up front.
    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
    auto keys = columnKeys<QCollatorSortKey>(table, column, [&collator](const QVariant& v) {
      return std::optional<QCollatorSortKey>(collator.sortKey(v.toString()));
    });
    return orderByKeys(keys, order);
  }
  // Other kinds, such as dates, compare by their ISO display text, which orders like the dates
  // themselves.
  auto keys = columnKeys<QString>(table, column, [kind](const QVariant& v) {
    return std::optional<QString>(gridCellText(v, kind));
  });
  return orderByKeys(keys, order);
}

}  // namespace hc
