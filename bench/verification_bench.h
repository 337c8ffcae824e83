#pragma once

#include "scenarios.h"

namespace hc::bench {

// The balance check of data verification over the current year archived as the
// year change leaves it (every customer, its items and a season of payments),
// beside a bare scan of the same rows.
Scenario verifyBalanceScenario();

}  // namespace hc::bench
