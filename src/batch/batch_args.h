#pragma once

#include <QString>
#include <QStringList>

namespace hc::batch {

// The command line, checked as far as it can be without the database.
struct BatchArgs {
  bool help = false;
  QString command;           // "backup", "import-payments", …
  QStringList operands;      // FILE, YEAR, customers|ledger FILE
  QString operatorName;      // --operator
  bool check = false;        // --check
  bool json = false;         // --json
  QString from, to;          // --from, --to (ISO dates)
  bool allowDuplicateInvoices = false;  // --allow-duplicate-invoices (import-payments)
  bool allowOldDates = false;           // --allow-old-dates (import-payments)
  QString address;                      // --address (import-customers): how 联系地址 is composed
  bool addressWords = false;            // --address-words (import-customers)
  bool heatingFeeAsGiven = false;       // --heating-fee-as-given (import-customers)
  bool history = false;                 // --history (import-customers): the history workbook
  QString renew;                        // --renew ADDRESS (lookup-codes): one household's new code
  bool force = false;                   // --force (lookup-codes): replace an existing FILE
  QString error;             // why the command line is refused, in Chinese

  bool ok() const { return error.isEmpty(); }
};

// `arguments` as QCoreApplication::arguments() gives them (program first).
// --data is left to DataFolder::resolve.
BatchArgs parseBatchArgs(const QStringList& arguments);

// The text of --help.
QString batchHelp();

}  // namespace hc::batch
