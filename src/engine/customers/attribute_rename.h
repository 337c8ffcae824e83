#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// A value that customers share by name and that can be renamed for all of them at once (属性变更).
enum class CustomerAttribute { Station, Building, Unit, Room };

// What the clerk calls the attribute ("单元名称"); the window's captions and
// the refusals use it.
QString attributeLabel(CustomerAttribute attribute);

struct AttributeRenameOutcome {
  enum class Kind {
    Done,     // committed
    Refused,  // nothing written; `message` says why
    Failed,   // the database failed, everything rolled back; `message` names the error
  };
  Kind kind = Kind::Refused;
  QString message;
  int rows = 0;  // current and archived customer rows renamed

  bool done() const { return kind == Kind::Done; }
};

// Renames `oldValue` to `newValue` (both trimmed) wherever a current or
// archived customer carries it, across every district and building, in one
// transaction under the customer-rows lock. A station is renamed as the
// area settings rename it (renameStationEverywhere): the area tables, every copy of the
// name and the operators' scopes follow, the session's scope too. Contact
// addresses are never rewritten. Refused when a value is empty, when both are
// the same, when the old value matches nothing, and with the station rename's
// own refusals.
AttributeRenameOutcome renameCustomerAttribute(Database& db, CustomerAttribute attribute, const QString& oldValue,
                                               const QString& newValue, Session& session);

}  // namespace hc
