#pragma once

#include "scenarios.h"

namespace hc::bench {

// The payment ledger on a season of payments: the rows of the busiest month of
// the current year with their footer sums, beside a bare scan of the same rows.
Scenario ledgerMonthScenario();

}  // namespace hc::bench
