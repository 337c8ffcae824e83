#pragma once

#include <optional>

#include "engine/charging/late_fees.h"
#include "platform/money/money.h"

namespace hc {

class Database;

// What the late fee accrued on choosing a customer (rule B) left on an item
// (滞纳金计提记录), so that choosing again tells its own late fee from one
// that rule A, a payment or an import put there. Inside the caller's
// transaction.

// The arrears rule B counted on for the item, while the item's arrears and
// late fee are still exactly what it left; nullopt otherwise.
std::optional<Money> ownAccrualBase(Database& db, qint64 itemNumber, Money arrears, Money lateFee);

// Remembers that rule B counted on `base` and left `left` on the item.
void rememberAccrual(Database& db, qint64 itemNumber, Money base, const LateFeeUpdate& left);

}  // namespace hc
