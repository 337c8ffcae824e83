/*
 * Writes result tables to .xlsx workbooks: each column's kind comes from the ledger's table, from
 * the schema of a named table, or from a caller's function, and it is mapped to a cell kind before
 * every row is written in order and the file is saved.
 */
#include "engine/ledger/ledger_export.h"

#include "engine/core/schema.h"
#include "platform/workbook/workbook_writer.h"

namespace hc {

void writeLedgerWorkbook(const QString& path, const ResultTable& rows) {
  writeTableWorkbook(path, rows, u"交费明细表"_qs, u"收费明细"_qs);
}

void writeTableWorkbook(const QString& path, const ResultTable& rows, const QString& table, const QString& sheet) {
  // The lambda holds `table` by reference, which is safe here because it is used only during this
  // call.
  writeTableWorkbook(path, rows, [&table](const QString& c) { return columnKind(table, c); }, sheet);
}

void writeTableWorkbook(const QString& path, const ResultTable& rows,
                        const std::function<ColumnKind(const QString& column)>& kindOf, const QString& sheet) {
  QList<WorkbookColumn> columns;
  for (const QString& c : rows.columns) columns.append({c, workbookCellKind(kindOf(c)), 0});
  WorkbookWriter writer(path, columns, sheet);
  for (const QVariantList& row : rows.rows) writer.addRow(row);
  writer.save();
}

}  // namespace hc
