#pragma once

#include "scenarios.h"

namespace hc::bench {

// The current-year customer import of a workbook with one row per customer of
// the shape (run it with --customers 20000), into an empty customer table while
// a charge year is current: reading, staging, the checks, the customers, their
// fee items and the area names, timed together. The floor beside it is the
// engine's bare insert of as many customer rows.
Scenario customerImportScenario();

}  // namespace hc::bench
