#pragma once

#include <QList>

#include "scenarios.h"

namespace hc::bench {

// The year change on a generated company: archiving the current year's
// customers, creating the next year with every fee kind and the prepayment
// offset, and deleting that new year again, each beside the engine's insert
// floor for the rows it writes.
QList<Scenario> yearChangeScenarios();

// The same three as steps on one company, one after the other: archive, new
// year, delete it again (the company is generated once before them).
QList<Scenario> yearChangeSteps();

}  // namespace hc::bench
