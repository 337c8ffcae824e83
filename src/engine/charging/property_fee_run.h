#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// 成批生成物业费 (right1 position 14) guards the run, as 登陆 holds it.
constexpr int kPropertyFeeRunRightColumn = 1;
constexpr int kPropertyFeeRunRightPosition = 14;

struct PropertyFeeRun {
  QString refusal;  // empty when the items were written
  int items = 0;    // "物业费" items written
};

// 成批生成年度物业费: one "物业费" item of `year` for every current customer
// with a property fee (物业费总额 ≠ 0), at 物业费总额 with the unit price as
// the standard, in one transaction under the customer-rows and payment locks.
// A year that already has property-fee items or payments is refused, so the
// fee is never charged twice. 物业费减免 starts again at 0, 物业费已收 is
// kept, and only the customers that got an item are flagged as owing, on
// their row of that year (客户资料 for the current year, else 历史客户资料).
// The session's charge year must still be the database's. Throws DbError with
// nothing changed when the database fails.
PropertyFeeRun generatePropertyFees(Database& db, const QString& year, const Session& session);

}  // namespace hc
