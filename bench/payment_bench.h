#pragma once

#include "scenarios.h"

namespace hc::bench {

// One part payment through the payment service (checks, payment lock, re-read,
// serial, ledger row, item, customer, discount stamp), median of several on
// different customers, beside the median of the bare payment transaction:
// serial, ledger row, item update and customer update, nothing else.
Scenario paymentScenario();

}  // namespace hc::bench
