#include "household_view_bench.h"

#include <QElapsedTimer>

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

// What the engine itself needs to hand over the same rows: one bare select.
std::function<double(Database&)> scanFloor(const TreeNodePath& node) {
  return [node](Database& db) {
    QElapsedTimer timer;
    timer.start();
    if (node.level == 0)
      db.select(u"select * from 客户资料"_qs);
    else
      db.select(u"select * from 客户资料 where 客户地区=:r and 小区名称=:d"_qs,
                {{u"r"_qs, node.region}, {u"d"_qs, node.district}});
    return double(timer.nsecsElapsed()) / 1e9;
  };
}

ScenarioResult loadNode(Database& db, const CompanyShape& shape, Stopwatch& watch, bool top) {
  generateCompany(db, twentyDistricts(shape));
  const TreeNodePath node = top ? TreeNodePath{} : firstDistrict(db);
  const ViewYear view{shape.currentYear, false};
  qint64 rows = 0;
  watch.time([&] {
    rows = loadHouseholds(db, u"总部"_qs, node, view, StatusFilter::All).rowCount();
    summariseArea(db, u"总部"_qs, node, view);
  });
  ScenarioResult result;
  result.rows = rows;
  result.floor.rows = rows;
  result.floor.measure = scanFloor(node);
  return result;
}

}  // namespace

QList<Scenario> householdViewScenarios() {
  return {
      {u"load-district"_qs,
       [](Database& db, const CompanyShape& shape, Stopwatch& watch) { return loadNode(db, shape, watch, false); },
       {}},
      {u"load-top"_qs,
       [](Database& db, const CompanyShape& shape, Stopwatch& watch) { return loadNode(db, shape, watch, true); },
       {}},
  };
}

}  // namespace hc::bench
