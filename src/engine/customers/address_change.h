#pragma once

#include <QString>
#include <QStringList>

namespace hc {

class Database;
struct Session;

// Every table that carries the customer key 联系地址 of a household: the
// re-key moves the rows of all of them, the current customer row last.
const QStringList& addressKeyedTables();

struct AddressChangeOutcome {
  enum class Kind {
    Done,     // committed
    Refused,  // nothing written; `message` says why
    Failed,   // the database failed, everything rolled back; `message` names the error
  };
  Kind kind = Kind::Refused;
  QString message;

  bool done() const { return kind == Kind::Done; }
};

// Moves the customer at `oldAddress` to `newAddress` (trimmed) in every table
// of addressKeyedTables(), with the run-log entry "地址变更", in one transaction
// under the customer-rows lock. Refused when the new address is empty or
// unchanged, when it already carries rows (merging two households' records),
// or when the old customer no longer exists.
AddressChangeOutcome changeCustomerAddress(Database& db, const QString& oldAddress, const QString& newAddress,
                                           const Session& session);

}  // namespace hc
