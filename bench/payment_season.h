#pragma once

namespace hc {
class Database;
}

namespace hc::bench {

// Turns the one payment per paying customer that generateCompany writes into a
// season of `payments` payments: each payer's total is split into several
// part payments in whole yuan, dated from the first day of the season up to the
// customer's last payment date, the last part taking the remainder. Customers,
// items and totals stay as they were, so checkCompany still holds; serials are
// renumbered 1..payments in date order. Set-based, in one transaction.
// Throws DbError when `payments` is below the number of paying customers.
void generatePaymentSeason(Database& db, int payments);

}  // namespace hc::bench
