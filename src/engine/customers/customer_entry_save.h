#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "engine/customers/customer_entry_checks.h"

namespace hc {

class Database;
struct Session;

struct SaveOutcome {
  QString refusal;       // not empty: the save stopped and nothing was written
  QStringList messages;  // the "生成…" texts, to show after the commit, in order
  qint64 id = 0;         // Id of the saved 客户资料 row (current year)
};

// The message when a payment arrived (or went) while the window was open.
QString paidLockChangedMessage();

// Saves the customer window (both save buttons) in one transaction under the
// payment lock: the checks run again without questions, the paid lock is
// compared with the one the window opened with, the customer row is written,
// an edited customer's name and area are carried into its payments and fee
// items, and unless the paid lock is on the fee items of the current year are
// regenerated. Call after checkCustomerSave passed. A database error throws
// after rolling back everything. Refused when 登陆 no longer grants the
// operator 当年客户资料录入 (a new customer) or 当年客户资料修改 (an edit).
SaveOutcome saveCustomer(Database& db, const CustomerSaveRequest& request, const Session& session,
                         QDate today = QDate::currentDate());

// The year-targeted edit (Tkehu_add2) of `request.year`, current or archived,
// in one transaction: the row of that year is written, name and area are
// carried into payments and fee items, the items of the year are regenerated
// unless the paid lock is on, and 是否欠费 follows what is owed for the year.
// Needs 当年客户资料修改 for the current year, 历史客户资料修改 for another, as 登陆 holds them.
SaveOutcome saveYearEdit(Database& db, const CustomerSaveRequest& request, const Session& session,
                         QDate today = QDate::currentDate());

}  // namespace hc
