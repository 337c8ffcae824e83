#pragma once

#include "scenarios.h"

namespace hc::bench {

// One receipt after a payment: its variables filled, the shipped style-one
// template laid out and written as a PDF, median of several; beside it the
// median of a bare one-line PDF in the same font, the least any PDF costs.
// The database is not used.
Scenario receiptPdfScenario();

}  // namespace hc::bench
