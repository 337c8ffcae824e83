#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>

#include "engine/customerlist/customer_import.h"
#include "engine/imports/staged_import.h"

namespace hc {

// What the two customer imports share once their workbook is read: stage the
// good rows, refuse all when the reading or the database checks refused any
// row, else apply in one locked transaction, and leave the staging table
// empty of the operator's rows whatever happened.
struct CustomerImportRun {
  const ImportLayout& layout;
  QList<SheetRow> rows;               // the rows read without fault, as staged texts in layout order
  QList<RowRefusal> readRefusals;     // the faults found while reading
  QVariantMap params;                 // bound in the checks and the writes
  // The refusal of a row a database check refused (`row` holds s.excel编号 and the check's columns).
  std::function<RowRefusal(const RefusedRows& check, const QVariantList& row)> refusalOf;
  ApplyWrites writes;
  QString checkColumns;               // the select list of refused rows after s.excel编号
};

CustomerImportOutcome runCustomerImport(Database& db, const CustomerImportRun& run, const Session& session,
                                        const CustomerImportProgress& progress);

// The outcome of a workbook that could not be read, or of a missing right.
CustomerImportOutcome importRefused(const QString& message);
CustomerImportOutcome importFailed(const QString& message);

}  // namespace hc
