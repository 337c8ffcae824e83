#pragma once

#include "scenarios.h"

namespace hc::bench {

// One save of the customer window (checks, row, carry-over and the fee items
// of the year in one transaction), median of several, beside the median of a
// bare update of one customer row.
Scenario saveCustomerScenario();

}  // namespace hc::bench
