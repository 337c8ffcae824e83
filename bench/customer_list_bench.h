#pragma once

#include <QList>

#include "scenarios.h"

namespace hc::bench {

// The customer list on a whole company: the search of one heating station with
// its footer sums, the per-region summary of the current year, and the export of
// every current-year customer with the list's 43 columns to .xlsx.
QList<Scenario> customerListScenarios();

}  // namespace hc::bench
