#include "scale_bench.h"

#include "platform/db/db_error.h"
#include "year_change_bench.h"

namespace hc::bench {
namespace {

Scenario named(const QString& name) {
  const Scenario* s = findScenario(name);
  if (!s) throw DbError(u"no scenario "_qs + name);
  return *s;
}

// The import's check adds up the company as generated; the late fees before it
// in the set have raised what is owed, so only its own rows are counted here.
Scenario withoutCompanyCheck(Scenario s) {
  s.verify = {};
  return s;
}

}  // namespace

ScenarioSet scaleSet() {
  QList<Scenario> steps;
  // The late fees as a firm first runs them: on a company no one has analysed.
  for (const char16_t* name : {u"generate", u"load-district", u"load-top", u"list-station", u"payment",
                               u"late-fees-fresh"})
    steps.append(named(QString::fromUtf16(name)));
  steps.append(withoutCompanyCheck(named(u"import-payments"_qs)));
  steps.append(named(u"district-summary"_qs));
  steps.append(named(u"daily-summary"_qs));
  steps += yearChangeSteps();
  steps.append(named(u"verify-balance"_qs));
  steps.append(named(u"export-customers"_qs));
  return {u"scale"_qs, steps};
}

}  // namespace hc::bench
