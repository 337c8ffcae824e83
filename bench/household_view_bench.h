#pragma once

#include <QList>

#include "scenarios.h"

namespace hc::bench {

// The main window's node loads: a district of about 5,000 households at 100,000
// customers (households, summaries), and the top node of every household.
QList<Scenario> householdViewScenarios();

}  // namespace hc::bench
