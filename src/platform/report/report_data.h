#pragma once

#include "platform/db/result_table.h"
#include "platform/money/money.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace hc {

// The value of a [变量] by name; nullopt for a name the caller does not know,
// which prints as nothing.
using ReportVariables = std::function<std::optional<QString>(const QString& name)>;

ReportVariables reportVariablesFrom(const QVariantMap& values);

// One printed cell: its text, and for a money column its exact amount, so
// SUM never goes through a double.
struct ReportCell {
  QString text;
  std::optional<Money> money;
};

// The rows of a list report, one detail band each.
struct ReportRows {
  QStringList columns;
  QList<QList<ReportCell>> rows;

  // Money columns of a ResultTable hold raw ten-thousandths; they print with
  // `decimals` places and sum exactly.
  static ReportRows fromTable(const ResultTable& table, const QStringList& moneyColumns = {}, int decimals = 2);
  static ReportRows fromMaps(const QList<QVariantMap>& maps);

  int rowCount() const { return int(rows.size()); }
  // The cell of `column` in row `row`; nullopt when there is no such column.
  std::optional<QString> text(int row, const QString& column) const;
  // The exact sum of a column; cells that are not money make it throw
  // ReportError naming the column, the row and the text. Blank cells count 0.
  Money sum(const QString& column) const;
};

struct ReportData {
  ReportVariables variables;
  ReportRows rows;
};

}  // namespace hc
