#pragma once

#include <QList>

#include "scenarios.h"

namespace hc::bench {

// Writing and reading a workbook of 20,000 customer-list rows × 15 columns
// (texts, numbers, amounts, dates), the size of a large export or import. The
// workbook does not depend on the generated company; the floor beside it is the
// engine's bare insert of as many rows of that width. wb-read-register reads
// a register of one row per customer of the shape in the customer list's
// export layout, keeping the current-year import's columns.
QList<Scenario> workbookScenarios();

}  // namespace hc::bench
