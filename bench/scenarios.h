#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "company_shape.h"
#include "floor.h"
#include "stopwatch.h"

namespace hc {
class Database;
}

namespace hc::bench {

struct ScenarioResult {
  qint64 rows = 0;  // rows the timed work wrote or read
  Floor floor;      // the bare statement of the same rows it is set beside
};

// What the scenario left behind: broken rules (none = ok) and a short summary.
struct Verdict {
  QStringList failures;
  QString summary;
};

// One timed path. `run` gets a database with the empty main schema, does its
// own set-up (usually generating the company) and times only its work through
// the stopwatch; `verify`, when set, checks what the run left behind.
struct Scenario {
  QString name;
  std::function<ScenarioResult(Database&, const CompanyShape&, Stopwatch&)> run;
  std::function<Verdict(Database&, const CompanyShape&)> verify;
};

// Every scenario, in the order the driver runs them for "all".
const QList<Scenario>& scenarios();
const Scenario* findScenario(const QString& name);

// Scenarios that run in order on one database: the first generates the
// company, the others find it there (generateCompany keeps it, see
// KeepGeneratedCompany) and carry on from what the step before left.
struct ScenarioSet {
  QString name;
  QList<Scenario> steps;
};
const QList<ScenarioSet>& scenarioSets();
const ScenarioSet* findScenarioSet(const QString& name);

}  // namespace hc::bench
