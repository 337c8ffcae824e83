/*
 * Turns refused and doubtful rows from the checks into tables for a window. One group's rows are
 * picked by group name. Several groups are merged into one table whose last column 错误原因 holds each
 * row's reason, sorted by workbook row number. The doubtful table is built the same way after each
 * row gets its group as a 确认类别 column.
 */
#include "engine/imports/refusal_table.h"

#include <algorithm>

namespace hc {

// Returns the first entry whose group matches; a duplicate group's later entries are never
// reached.
ResultTable refusedInGroup(const QList<RefusedRows>& refused, const QString& group) {
  for (const RefusedRows& r : refused)
    if (r.group == group) return r.rows;
  return {};
}

ResultTable refusalsWithReason(const QList<RefusedRows>& refused, const QStringList& apart,
                               const QString& rowNumberColumn) {
  ResultTable out;
  for (const RefusedRows& r : refused) {
    if (apart.contains(r.group)) continue;
    ResultTable rows = r.rows;
    // A problem row carries its reason as the last column already.
    if (r.reason.isEmpty()) {
      // The problem check's select ends with the problem column, so renaming that last column is
      // enough and no value is added.
      rows.columns.last() = u"错误原因"_qs;
    } else {
      rows.columns.append(u"错误原因"_qs);
      for (QVariantList& row : rows.rows) row.append(r.reason);
    }
    // The first contributing group's columns become the header; the rows of every group are
    // appended under it.
    if (out.columns.isEmpty()) out.columns = rows.columns;
    out.rows += rows.rows;
  }
  const int numberAt = out.columnIndex(rowNumberColumn);
  // stable_sort keeps groups in input order within one row number, so a row refused twice lists
  // its reasons in check order.
  if (numberAt >= 0)
    std::stable_sort(out.rows.begin(), out.rows.end(), [numberAt](const QVariantList& a, const QVariantList& b) {
      return a[numberAt].toInt() < b[numberAt].toInt();
    });
  return out;
}

ResultTable doubtfulRows(const QList<RefusedRows>& doubtful, const QString& rowNumberColumn) {
  QList<RefusedRows> withGroup = doubtful;
  for (RefusedRows& r : withGroup) {
    r.rows.columns.append(u"确认类别"_qs);
    for (QVariantList& row : r.rows.rows) row.append(r.group);
  }
  // The group is the last column now: the reason goes before it.
  ResultTable out = refusalsWithReason(withGroup, {}, rowNumberColumn);
  // An empty result has no columns, giving -1, and two columns are needed to swap, hence the check
  // for more than 0.
  const int reasonAt = int(out.columns.size()) - 1;
  if (reasonAt > 0) {
    // Example: [编号, 确认类别, 错误原因] becomes [编号, 错误原因, 确认类别].
    out.columns.swapItemsAt(reasonAt, reasonAt - 1);
    for (QVariantList& row : out.rows) row.swapItemsAt(reasonAt, reasonAt - 1);
  }
  return out;
}

}  // namespace hc
