#pragma once

#include <QString>

namespace hc {

class Database;

// The columns of every customer row that creating a new charge year
// overwrites (the year's money, the owing flags, the opening and stop fees),
// kept in 新年度前客户资料 by the row's Id so that deleting that year puts
// each row back as it was. Rows added after the creation have none kept and
// are left as they are; kept rows of customers deleted meanwhile restore
// nothing. Each call is one statement over all customers.

// Keeps the customer rows as they are now for `year`, forgetting what any
// other year kept (only the current year can be deleted).
void keepCustomerRowsBeforeYear(Database& db, const QString& year);

// Puts back what was kept for `year` and forgets it.
void restoreCustomerRowsBeforeYear(Database& db, const QString& year);

// Forgets everything kept: once a year is archived it can no longer be deleted.
void forgetCustomerRowsBeforeYears(Database& db);

}  // namespace hc
