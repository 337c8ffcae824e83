#include "late_fees_bench.h"

#include "company_generator.h"
#include "engine/charging/annual_late_fee_run.h"
#include "median.h"
#include "payment_season.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

constexpr int kRepeats = 7;

LateFeeSettings annualThreePercent() {
  LateFeeSettings s;
  s.zhinajin_gongshi = late_fee_formulas::kAnnualPercent;
  s.zhinajin_baifenbi = Money::fromInteger(3);
  s.jisuan_jingdu = QStringLiteral("取整");
  return s;
}

QVariantMap owingHeatingItems(const CompanyShape& shape) {
  return {{u"年度"_qs, shape.currentYear}, {u"费用名称"_qs, heatingFeeName()}};
}

// Takes every late fee of the year back out, untimed, so each run starts from the same rows.
void clearLateFees(Database& db, const CompanyShape& shape) {
  Transaction transaction(db);
  db.exec(u"update 欠费明细表 set 欠费金额=欠费金额-滞纳金, 滞纳金=0 "
          "where 交费年度=:年度 and 费用名称=:费用名称 and 滞纳金<>0"_qs,
          owingHeatingItems(shape));
  db.exec(u"update 客户资料 set 滞纳金=0 where 滞纳金<>0"_qs);
  transaction.commit();
}

// The least rule C must write, with a constant instead of each customer's fee:
// the late fee and arrears of the same items, and the late fee of their
// customers' rows. Writing the wide customer rows is most of the cost on both
// engines (on SQLite about four fifths of this floor).
int bareUpdate(Database& db, const CompanyShape& shape) {
  Transaction transaction(db);
  QVariantMap params = owingHeatingItems(shape);
  params.insert(u"滞纳金"_qs, Money::fromInteger(77).toVariant());
  db.exec(u"update 客户资料 set 滞纳金=:滞纳金 where 联系地址 in (select 联系地址 from 欠费明细表 "
          "where 交费年度=:年度 and 费用名称=:费用名称 and 欠费金额>0)"_qs,
          params);
  const int rows = db.exec(u"update 欠费明细表 set 滞纳金=:滞纳金, 欠费金额=欠费金额+:滞纳金 "
                           "where 交费年度=:年度 and 费用名称=:费用名称 and 欠费金额>0"_qs,
                           params);
  transaction.commit();
  return rows;
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  generatePaymentSeason(db, 3 * shape.customers);
  const LateFeeSettings settings = annualThreePercent();

  Timings rule, bare;
  int changed = 0, bareRows = 0;
  for (int i = 0; i < kRepeats; ++i) {
    clearLateFees(db, shape);
    rule.time([&] { changed = runAnnualLateFees(db, shape.currentYear, shape.currentYear, settings); });
    clearLateFees(db, shape);
    bare.time([&] { bareRows = bareUpdate(db, shape); });
  }
  // Leaves the company with rule C's late fees, for the check.
  clearLateFees(db, shape);
  runAnnualLateFees(db, shape.currentYear, shape.currentYear, settings);
  watch.addSeconds(rule.medianSeconds());

  ScenarioResult result;
  result.rows = changed;
  result.floor.rows = bareRows;
  result.floor.measure = [floor = bare.medianSeconds()](Database&) { return floor; };
  return result;
}

// The first run on the company as generated, which no one has analysed: a
// firm's first late fees after it entered and imported its register.
ScenarioResult firstRun(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  generatePaymentSeason(db, 3 * shape.customers);
  int changed = 0;
  watch.time([&] { changed = runAnnualLateFees(db, shape.currentYear, shape.currentYear, annualThreePercent()); });
  // The floor afterwards, from late fees of 0 again, and the company left with rule C's late fees.
  clearLateFees(db, shape);
  Timings bare;
  int bareRows = 0;
  bare.time([&] { bareRows = bareUpdate(db, shape); });
  clearLateFees(db, shape);
  runAnnualLateFees(db, shape.currentYear, shape.currentYear, annualThreePercent());

  ScenarioResult result;
  result.rows = changed;
  result.floor.rows = bareRows;
  result.floor.measure = [floor = bare.medianSeconds()](Database&) { return floor; };
  return result;
}

// Every owing heating item carries its customer's annual late fee, and a second run changes nothing.
Verdict verify(Database& db, const CompanyShape& shape) {
  const LateFeeSettings settings = annualThreePercent();
  QStringList failures;
  const ResultTable rows = db.select(u"select c.热费金额, i.滞纳金 from 欠费明细表 i join 客户资料 c on c.联系地址=i.联系地址 "
                                     "where i.交费年度=:年度 and i.费用名称=:费用名称 and i.欠费金额>0"_qs,
                                     owingHeatingItems(shape));
  int wrong = 0;
  for (const QVariantList& r : rows.rows)
    if (annualLateFee(Money::fromRaw(r[0].toLongLong()), settings).raw() != r[1].toLongLong()) ++wrong;
  if (wrong > 0) failures.append(u"items with another late fee than rule C's: %1"_qs.arg(wrong));
  if (const int again = runAnnualLateFees(db, shape.currentYear, shape.currentYear, settings); again != 0)
    failures.append(u"a second run changed %1 items"_qs.arg(again));
  return {failures, u"owing heating items %1"_qs.arg(rows.rowCount())};
}

}  // namespace

Scenario lateFeesScenario() { return {u"late-fees"_qs, run, verify}; }
Scenario lateFeesFirstRunScenario() { return {u"late-fees-fresh"_qs, firstRun, verify}; }

}  // namespace hc::bench
