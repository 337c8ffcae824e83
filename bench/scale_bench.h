#pragma once

#include "scenarios.h"

namespace hc::bench {

// The heavy paths one after another on one company, as a firm meets them in a
// season: generate it, look at it, take money, run the year change, check and
// export it. Each step prints its own figure beside its own floor.
ScenarioSet scaleSet();

}  // namespace hc::bench
