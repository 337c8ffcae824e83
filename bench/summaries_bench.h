#pragma once

#include <QList>

#include "scenarios.h"

namespace hc::bench {

// The takings summaries on a company with a season of payments: the district
// summary of the current year and the daily summary of the busiest month, each
// beside a bare scan of the rows it sums.
QList<Scenario> summariesScenarios();

}  // namespace hc::bench
