#include "engine/ledger/ledger_export.h"

#include "engine/core/schema.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"

namespace hc {
namespace {

// Two decimals, or all four when an area or a ratio has more.
QString amountText(Money m) {
  const QString two = m.toFixed(2);
  return Money::fromText(two) == m ? two : m.toFixed(4);
}

}  // namespace

void writeLedgerWorkbook(const QString& path, const ResultTable& rows) {
  writeTableWorkbook(path, rows, u"交费明细表"_qs, u"收费明细"_qs);
}

void writeTableWorkbook(const QString& path, const ResultTable& rows, const QString& table, const QString& sheet) {
  writeTableWorkbook(path, rows, [&table](const QString& c) { return columnKind(table, c); }, sheet);
}

void writeTableWorkbook(const QString& path, const ResultTable& rows,
                        const std::function<ColumnKind(const QString& column)>& kindOf, const QString& sheet) {
  QList<WorkbookColumn> columns;
  QList<bool> isMoney;
  for (const QString& c : rows.columns) {
    columns.append({c, WorkbookCellKind::Text, 0});
    isMoney.append(kindOf(c) == ColumnKind::Money);
  }
  WorkbookWriter writer(path, columns, sheet);
  for (const QVariantList& row : rows.rows) {
    QVariantList texts;
    for (int i = 0; i < row.size(); ++i) {
      const QVariant& v = row.at(i);
      texts.append(v.isNull() ? QString() : isMoney.at(i) ? amountText(Money::fromRaw(v.toLongLong())) : v.toString());
    }
    writer.addRow(texts);
  }
  writer.save();
}

}  // namespace hc
