#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include "engine/customers/customer_entry.h"

namespace hc {

struct ResultTable;

// The customer columns the entry windows edit, each with its member, written
// once for reading and writing both tables.
struct RecordColumn {
  QString column;
  QString CustomerRecord::*field;
  bool money = false;
  bool currentOnly = false;  // not in 历史客户资料
};
const QList<RecordColumn>& recordColumns();

// Reads the entry windows' customer from a select of `table` ("客户资料" or
// "历史客户资料") by the given condition; nullopt without a row.
std::optional<CustomerRecord> selectRecord(Database& db, const QString& table, const QString& where,
                                           const QVariantMap& params);

// The edited columns as parameters named after them, amounts from `amounts`.
QVariantMap recordParameters(const CustomerRecord& record, const RecordAmounts& amounts, bool current);
// "col1=:col1,col2=:col2,…" and the insert lists for the edited columns.
QString recordAssignments(bool current);
QString recordColumnList(bool current);
QString recordParameterList(bool current);

}  // namespace hc
