#pragma once

#include "scenarios.h"

namespace hc::bench {

// Renaming and repricing the largest customer type of the generated company
// (居民, about four in five customers) with every ratio setting on: the
// customers' amounts are recomputed inside the database.
Scenario customerTypeChangeScenario();

}  // namespace hc::bench
