#pragma once

#include "scenarios.h"

namespace hc::bench {

// 欠费信息导入 of a 20,000-row workbook over the generated company: staging
// (reading the workbook included) and applying, beside the floor of a bare
// insert of as many fee-item rows.
Scenario arrearsImportScenario();

}  // namespace hc::bench
