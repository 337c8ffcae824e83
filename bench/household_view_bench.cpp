#include "household_view_bench.h"

#include <QElapsedTimer>
#include <QFile>
#include <utility>

#include "company_generator.h"
#include "engine/customers/household_view.h"
#include "platform/db/database.h"

namespace hc::bench {
namespace {

// Twenty districts, so each holds a twentieth of the company (5,000 of 100,000).
CompanyShape twentyDistricts(CompanyShape shape) {
  shape.regions = 4;
  shape.districtsPerRegion = 5;
  shape.buildingsPerDistrict = 12;
  shape.unitsPerBuilding = 4;
  return shape;
}

TreeNodePath firstDistrict(Database& db) {
  const ResultTable t = db.select(u"select 客户地区, 小区名称 from 客户资料 order by Id limit 1"_qs);
  return {2, t.rows.value(0).value(0).toString(), t.rows.value(0).value(1).toString(), {}, {}};
}

// The least the database must do to show the node's totals: one pass over its rows.
std::function<double(Database&)> scanFloor(const TreeNodePath& node) {
  return [node](Database& db) {
    QElapsedTimer timer;
    timer.start();
    const QString sums = u"select count(*), sum(供热面积), sum(热费金额) from 客户资料"_qs;
    if (node.level == 0)
      db.select(sums);
    else
      db.select(sums + u" where 客户地区=:r and 小区名称=:d"_qs, {{u"r"_qs, node.region}, {u"d"_qs, node.district}});
    return double(timer.nsecsElapsed()) / 1e9;
  };
}

QString& peakMemory() {
  static QString text;
  return text;
}

// The peak resident memory of this process so far (VmHWM), or empty where the system does not tell.
QString peakResidentMemory() {
  QFile status(u"/proc/self/status"_qs);
  if (!status.open(QIODevice::ReadOnly)) return {};
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return QString::fromLatin1(line.mid(6).simplified());
  return {};
}

// What the main window does when a node is clicked: the first page of its
// households, the summaries under the view and the totals of the grid's footer.
ScenarioResult loadNode(Database& db, const CompanyShape& shape, Stopwatch& watch, bool top) {
  generateCompany(db, twentyDistricts(shape));
  const TreeNodePath node = top ? TreeNodePath{} : firstDistrict(db);
  const ViewYear view{shape.currentYear, false};
  HouseholdPages::Totals totals;
  qint64 shown = 0;
  watch.time([&] {
    HouseholdPages pages = HouseholdPages::ofNode(u"总部"_qs, node, view, StatusFilter::All);
    shown = pages.next(db, HouseholdPages::kWindowPage).rowCount();
    summariseArea(db, u"总部"_qs, node, view);
    totals = pages.totals(db);
  });
  peakMemory() = u"first page %1 rows, peak memory %2"_qs.arg(shown).arg(peakResidentMemory());
  ScenarioResult result;
  result.rows = totals.households;
  result.floor.rows = totals.households;
  result.floor.measure = scanFloor(node);
  return result;
}

Verdict verdict(Database&, const CompanyShape&) { return {{}, std::exchange(peakMemory(), QString())}; }

}  // namespace

QList<Scenario> householdViewScenarios() {
  return {
      {u"load-district"_qs,
       [](Database& db, const CompanyShape& shape, Stopwatch& watch) { return loadNode(db, shape, watch, false); },
       verdict},
      {u"load-top"_qs,
       [](Database& db, const CompanyShape& shape, Stopwatch& watch) { return loadNode(db, shape, watch, true); },
       verdict},
  };
}

}  // namespace hc::bench
