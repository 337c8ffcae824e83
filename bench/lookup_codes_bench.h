#pragma once

#include "scenarios.h"

namespace hc::bench {

// "lookup-codes": a code for every household of the company at once (the
// hashing spread over the cores, one insert), beside the bare insert of as
// many rows. "lookup-check": a thousand account look-ups with a wrong code,
// each one hash check, beside the bare reads of the same code rows.
QList<Scenario> lookupCodeScenarios();

}  // namespace hc::bench
