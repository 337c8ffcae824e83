#pragma once

#include <QString>
#include <optional>

#include "engine/customers/customer_entry.h"

namespace hc {

class Database;
struct Session;

// Which button saves: the customer window's two, or the year-targeted edit.
enum class SaveButton {
  SaveAndClose,     // Tkehu_add Button1 "确定并关闭"
  SaveAndContinue,  // Tkehu_add Button3 "确定后继续录入新客户"
  YearEdit,         // Tkehu_add2 Button1 "确定"
};

// A save of the customer window or of the year-targeted edit.
struct CustomerSaveRequest {
  SaveButton button = SaveButton::SaveAndClose;
  EntryMode mode = EntryMode::Add;
  CustomerRecord record;                 // as edited
  std::optional<CustomerRecord> before;  // as opened (edit mode)
  FeeBoxes boxes;
  bool paidLock = false;  // decided when the window opened
  QString year;           // the charge year saved: dangqian_niandu, or the year of Tkehu_add2
};

// The questions and notices between the checks; the window answers through
// Prompt, the re-check inside the save's transaction answers yes silently.
class SaveDialogue {
 public:
  virtual ~SaveDialogue() = default;
  virtual bool confirm(const QString& text) = 0;
  virtual void inform(const QString& text) = 0;
};

enum class CheckOutcome { Passed, Refused, Cancelled };
struct CheckResult {
  CheckOutcome outcome = CheckOutcome::Passed;
  QString refusal;        // the message of a refusal
  RecordAmounts amounts;  // read once the amount fields passed
};

// Every check of a save, in the system's order, each stopping with its
// message: the empty fields, the amounts, the confirmation, duplicate
// addresses, the paid property fee, the administrator's privileges, the
// status notice, payments of the year, two years of stopped heating, and for
// "确定后继续录入新客户" the address of the current year. Writes nothing.
CheckResult checkCustomerSave(Database& db, const CustomerSaveRequest& request, const Session& session,
                              SaveDialogue& dialogue);

// Payments of the year other than "物业费" lock type, status and fees.
bool hasPaidLock(Database& db, const QString& address, const QString& year);
// The sum of every payment of the year (every fee name).
Money paymentsOfYear(Database& db, const QString& address, const QString& year);

}  // namespace hc
