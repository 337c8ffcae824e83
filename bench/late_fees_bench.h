#pragma once

#include "scenarios.h"

namespace hc::bench {

// Rule C (annual late fees) over every owing heating item of the current
// year, median of several runs from late fees of 0, beside the median of the
// bare UPDATEs that set a constant late fee on the same rows: the items and
// their customers.
Scenario lateFeesScenario();
// The same rule, timed once, on the never-analysed company as generated.
Scenario lateFeesFirstRunScenario();

}  // namespace hc::bench
