// heatcharge-bench: times the heavy paths on a generated company and prints
// each figure beside the engine's own floor for the same rows.
//   heatcharge-bench --engine sqlite|postgres --customers N [--scenario NAME|SET|all]
#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>

#include <optional>

#include "bench_database.h"
#include "company_generator.h"
#include "company_shape.h"
#include "engine/core/schema_install.h"
#include "platform/db/db_error.h"
#include "scenarios.h"

namespace hc::bench {
namespace {

void print(const QString& line) {
  // Flushing after each line keeps stdout in order with the stderr messages from fail when both go
  // to one pipe.
  std::fputs(line.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void fail(const QString& message) { std::fprintf(stderr, "heatcharge-bench: %s\n", message.toUtf8().constData()); }

QString row(const QString& scenario, const QString& engine, const QString& rows, const QString& seconds,
            const QString& floor, const QString& ratio) {
  // Negative widths left-align the two name columns; the figures are right-aligned in fixed
  // widths.
  return QStringLiteral("%1 %2 %3 %4 %5 %6")
      .arg(scenario, -10)
      .arg(engine, -9)
      .arg(rows, 9)
      .arg(seconds, 9)
      .arg(floor, 13)
      .arg(ratio, 7);
}

// Runs one scenario on the database as it is; false when its check failed.
bool runStep(const Scenario& scenario, Database& db, const QString& engineName, const CompanyShape& shape) {
  Stopwatch watch;
  // Run, verify, then floor, in that order: the floor is measured on the database as the scenario
  // and its check left it.
  const ScenarioResult result = scenario.run(db, shape, watch);
  const Verdict verdict = scenario.verify ? scenario.verify(db, shape) : Verdict{};
  const double floor = result.floor.measure ? result.floor.measure(db) : measureInsertFloor(db, result.floor);

  const double seconds = watch.seconds();
  print(row(scenario.name, engineName, QString::number(result.rows), QString::number(seconds, 'f', 3),
            QString::number(floor, 'f', 3), floor > 0 ? QString::number(seconds / floor, 'f', 2) : u"-"_qs));
  const QString where = QStringLiteral("check %1 %2 %3:").arg(scenario.name, engineName).arg(shape.customers);
  // A scenario that never used its stopwatch would report zero seconds, so it counts as failed
  // even if its check passed.
  if (!watch.used()) {
    print(where + u" fail: the scenario timed nothing"_qs);
    return false;
  }
  if (!verdict.failures.isEmpty()) {
    for (const QString& failure : verdict.failures) print(where + u" fail: "_qs + failure);
    return false;
  }
  print(where + u" ok"_qs + (verdict.summary.isEmpty() ? QString() : u" ("_qs + verdict.summary + u')'));
  return true;
}

bool runScenario(const Scenario& scenario, DbEngine engine, const QString& engineName, const CompanyShape& shape) {
  // Each single scenario gets its own database with the main schema installed, so no scenario sees
  // another's rows.
  BenchDatabase store(engine);
  auto db = store.connect();
  installMainSchema(*db, QStringLiteral("bench"), QStringLiteral("bench"));
  return runStep(scenario, *db, engineName, shape);
}

// Runs the steps of a set in order on one fresh database; a step that throws
// ends the set, since the steps after it build on what it leaves.
bool runSet(const ScenarioSet& set, DbEngine engine, const QString& engineName, const CompanyShape& shape) {
  BenchDatabase store(engine);
  auto db = store.connect();
  installMainSchema(*db, QStringLiteral("bench"), QStringLiteral("bench"));
  std::optional<KeepGeneratedCompany> keep;
  bool allOk = true;
  for (const Scenario& step : set.steps) {
    try {
      // runStep comes first in the && so every step still runs after an earlier check fails.
      allOk = runStep(step, *db, engineName, shape) && allOk;
    } catch (const DbError& e) {
      fail(QStringLiteral("%1 %2 on %3: %4").arg(set.name, step.name, engineName, e.message()));
      return false;
    }
    // From the second step on, a KeepGeneratedCompany stays alive until the set ends;
    // generatePaymentSeason returns early while keepingGeneratedCompany() holds.
    if (!keep) keep.emplace();
  }
  return allOk;
}

int run(const QCoreApplication& app) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Times the heavy paths of heatcharge on a generated company."));
  parser.addHelpOption();
  const QCommandLineOption engineOption(u"engine"_qs, u"sqlite or postgres"_qs, u"engine"_qs);
  const QCommandLineOption customersOption(u"customers"_qs, u"customers of the generated company"_qs, u"N"_qs);
  const QCommandLineOption scenarioOption(u"scenario"_qs, u"a scenario name, a set (scale), or all (default)"_qs, u"name"_qs,
                                         u"all"_qs);
  const QCommandLineOption seedOption(u"seed"_qs, u"seed of the generated company (default 1)"_qs, u"seed"_qs,
                                      u"1"_qs);
  const QCommandLineOption noHeaderOption(u"no-header"_qs, u"leave out the title line"_qs);
  parser.addOptions({engineOption, customersOption, scenarioOption, seedOption, noHeaderOption});
  parser.process(app);

  const QString engineName = parser.value(engineOption);
  if (engineName != u"sqlite" && engineName != u"postgres") {
    fail(QStringLiteral("--engine must be sqlite or postgres"));
    // Exit code 2 marks a usage error, 1 a failed or throwing scenario, and 0 success.
    return 2;
  }
  const DbEngine engine = engineName == u"postgres" ? DbEngine::PostgreSQL : DbEngine::SQLite;
  bool numbers = true, seedNumber = true;
  // A missing or non-numeric value sets the flag to false; the seed defaults to "1".
  const int customers = parser.value(customersOption).toInt(&numbers);
  const quint32 seed = parser.value(seedOption).toUInt(&seedNumber);
  if (!numbers || !seedNumber) {
    fail(QStringLiteral("--customers and --seed take whole numbers"));
    return 2;
  }
  const CompanyShape shape = shapeForCustomers(customers, seed);
  // The shape is rejected before any database is opened, with the reason from shapeProblem.
  if (const QString problem = shapeProblem(shape); !problem.isEmpty()) {
    fail(problem);
    return 2;
  }

  QList<const Scenario*> chosen;
  // A set name wins over a scenario of the same name; "all" runs each scenario on its own
  // database, not as a set.
  const ScenarioSet* set = findScenarioSet(parser.value(scenarioOption));
  if (set) {
    // Its steps are run below, on one database.
  } else if (parser.value(scenarioOption) == u"all") {
    for (const Scenario& s : scenarios()) chosen.append(&s);
  } else if (const Scenario* s = findScenario(parser.value(scenarioOption))) {
    chosen.append(s);
  } else {
    QStringList names;
    for (const Scenario& s : scenarios()) names.append(s.name);
    for (const ScenarioSet& s : scenarioSets()) names.append(s.name);
    // The list names every scenario and set, so the message shows each accepted value.
    fail(QStringLiteral("unknown scenario; known: %1, all").arg(names.join(u", ")));
    return 2;
  }

  if (!parser.isSet(noHeaderOption))
    print(row(u"scenario"_qs, u"engine"_qs, u"rows"_qs, u"seconds"_qs, u"floor-seconds"_qs, u"ratio"_qs));
  // A set runs on one shared database; chosen is empty on this path.
  if (set) return runSet(*set, engine, engineName, shape) ? 0 : 1;
  bool allOk = true;
  for (const Scenario* s : chosen) {
    try {
      // A DbError ends only that scenario; the rest still run and the exit code becomes 1.
      allOk = runScenario(*s, engine, engineName, shape) && allOk;
    } catch (const DbError& e) {
      fail(QStringLiteral("%1 on %2: %3").arg(s->name, engineName, e.message()));
      allOk = false;
    }
  }
  return allOk ? 0 : 1;
}

}  // namespace
}  // namespace hc::bench

int main(int argc, char** argv) {
  // Printouts need fonts, hence a GUI application; the bench shows no window.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("heatcharge-bench"));
  return hc::bench::run(app);
}
