/*
 * Builds the rows a list report prints and answers lookups into them. fromTable and fromMaps turn
 * query results or plain maps into text cells, and only money columns of a table keep an exact
 * Money beside the text. text serves single-cell placeholders. sum totals a column, using that
 * Money when it is there and parsing the cell's text otherwise. reportVariablesFrom wraps a map as
 * a variable lookup.
 */
#include "platform/report/report_data.h"

#include "platform/report/report_error.h"

#include <stdexcept>

namespace hc {

ReportVariables reportVariablesFrom(const QVariantMap& values) {
  // The lambda captures the map by value, so it stays usable after the caller's map is gone.
  return [values](const QString& name) -> std::optional<QString> {
    const auto it = values.constFind(name);
    if (it == values.constEnd()) return std::nullopt;
    return it->toString();
  };
}

ReportRows ReportRows::fromTable(const ResultTable& table, const QStringList& moneyColumns, int decimals) {
  ReportRows out;
  out.columns = table.columns;
  QList<bool> isMoney;
  for (const QString& c : table.columns) isMoney.append(moneyColumns.contains(c));
  for (const QVariantList& row : table.rows) {
    QList<ReportCell> cells;
    // Cells beyond either the row's length or the column list are dropped, so isMoney.at(i) is
    // always in range.
    for (qsizetype i = 0; i < row.size() && i < table.columns.size(); ++i) {
      const QVariant& v = row.at(i);
      if (isMoney.at(i) && !v.isNull()) {
        // A null money cell falls to the text branch and keeps no Money; sum then counts its text
        // only if it is blank or parses.
        const Money m = Money::fromRaw(v.toLongLong());
        cells.append({m.toFixed(decimals), m});
      } else {
        cells.append({v.toString(), std::nullopt});
      }
    }
    out.rows.append(cells);
  }
  return out;
}

ReportRows ReportRows::fromMaps(const QList<QVariantMap>& maps) {
  ReportRows out;
  // Columns are the union of every map's keys in first-seen order, each map giving its keys in
  // QVariantMap's sorted order; a key a map lacks prints as an empty cell.
  for (const QVariantMap& m : maps)
    for (auto it = m.constBegin(); it != m.constEnd(); ++it)
      if (!out.columns.contains(it.key())) out.columns.append(it.key());
  for (const QVariantMap& m : maps) {
    QList<ReportCell> cells;
    for (const QString& c : out.columns) cells.append({m.value(c).toString(), std::nullopt});
    out.rows.append(cells);
  }
  return out;
}

std::optional<QString> ReportRows::text(int row, const QString& column) const {
  const qsizetype i = columns.indexOf(column);
  if (i < 0 || row < 0 || row >= rows.size()) return std::nullopt;
  const QList<ReportCell>& cells = rows.at(row);
  // A row shorter than the column list gives an empty text, not nullopt, so the column still
  // counts as known.
  return i < cells.size() ? cells.at(i).text : QString();
}

Money ReportRows::sum(const QString& column) const {
  const qsizetype i = columns.indexOf(column);
  // Rows built from no maps know no columns; their sum is 0 all the same.
  if (rows.isEmpty()) return Money();
  if (i < 0) throw ReportError(QStringLiteral("无法合计：没有字段“%1”").arg(column));
  Money total;
  // Overflow in the additions surfaces as std::overflow_error and is turned into a ReportError
  // naming the column.
  try {
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (i >= rows.at(r).size()) continue;
    const ReportCell& cell = rows.at(r).at(i);
    if (cell.money) {
      total += *cell.money;
      continue;
    }
    if (cell.text.trimmed().isEmpty()) continue;
    const std::optional<Money> m = Money::parse(cell.text);
    if (!m)
      throw ReportError(
          QStringLiteral("无法合计字段“%1”：第 %2 行的“%3”不是金额").arg(column).arg(r + 1).arg(cell.text));
    total += *m;
  }
  } catch (const std::overflow_error&) {
    throw ReportError(QStringLiteral("字段“%1”的合计超出金额范围").arg(column));
  }
  return total;
}

}  // namespace hc
