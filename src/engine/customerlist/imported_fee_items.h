#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace hc {

class Database;

// One fee name written for the staged customers that meet `condition`, with
// the amount in a staged column; conditions and columns are on the staged row `s`.
struct StagedFeeItem {
  QString feeName;
  QString amountColumn;
  QString condition;
};

// Writes the fee items of imported customers set-based, one statement per fee
// name, as new items (charged = owed, no late fee, reduction or discount).
// `year` is an SQL expression of the charge year (a staged column or a bound
// parameter); `pending` selects the staged rows of `table`.
void insertStagedFeeItems(Database& db, const QString& table, const QString& pending, const QString& year,
                          const QList<StagedFeeItem>& items, QVariantMap params);

}  // namespace hc
