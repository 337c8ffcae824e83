#pragma once

#include "scenarios.h"

namespace hc::bench {

// import-payments: a workbook of 20,000 payments (a tenth of them second rows
// on an item already paid in the same workbook) staged, checked and applied
// over the generated company, beside the bare insert of the same rows' cells
// in one statement (reading the workbook is part of the timed work).
Scenario paymentImportScenario();

}  // namespace hc::bench
