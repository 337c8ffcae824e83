#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "engine/customerlist/customer_workbook.h"

namespace hc {

class Database;
struct Session;

// excel文件成批导入 of the current-year tab: right1 position 9; of the history tab: position 10.
constexpr int kCurrentImportColumn = 1;
constexpr int kCurrentImportPosition = 9;
constexpr int kHistoryImportColumn = 1;
constexpr int kHistoryImportPosition = 10;

struct CustomerImportOutcome {
  enum class Kind {
    Imported,  // committed; `imported` customers
    Refused,   // `refusals` (or `message`) say why; nothing written
    Failed,    // the file or the database failed; everything rolled back; `message` says why
  };
  Kind kind = Kind::Refused;
  QString message;
  QList<RowRefusal> refusals;  // in workbook order; each reason names its row
  int imported = 0;
};

// The stage of an import and its row count, for the progress dialog.
using CustomerImportProgress = std::function<void(const QString& stage, int done, int total)>;

// Reads the current-year workbook (A–Z, address by the option boxes), stages
// its rows, and imports them all or none: refused when a row has a bad number
// cell, repeats an address of the workbook, or names a current customer's
// address. In one transaction under the customer-rows lock the customers are
// written; while a charge year is current each gets its fee items of that year
// as the customer window would write them for a new customer (a heating fee
// for "使用", the stop, withdrawal or occupancy fee of his status where the
// settings charge it, the opening fee of a new account); then the area tables
// gain the stations, districts, buildings and units they lack.
CustomerImportOutcome importCurrentYearCustomers(Database& db, const QString& path, const AddressOptions& options,
                                                 const Session& session, const CustomerImportProgress& progress = {});

// Reads the history workbook (A–V), and imports its rows into 历史客户资料 all
// or none: refused when a row has a bad number cell or year, or repeats an
// address and year of the workbook or of the archive. Customers in use get a
// "供暖年费" item of the row's year with the amount of column K. One transaction.
CustomerImportOutcome importHistoryCustomers(Database& db, const QString& path, const Session& session,
                                             const CustomerImportProgress& progress = {});

// The lines of a refusal as the import notes show them.
QStringList refusalTexts(const CustomerImportOutcome& outcome);

}  // namespace hc
