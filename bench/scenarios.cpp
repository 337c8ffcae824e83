/*
 * Builds the registry of benchmark scenarios and scenario sets. generate and payment-season are
 * defined here; the others come from each bench's own factory. registry joins them in a fixed
 * order, which scenarios() builds once and keeps. Name lookups walk those static lists and return
 * a pointer into them, or null when no entry matches. rowsWritten turns the rows a scenario filled
 * into its result, with a floor of the same number of rows at their average column width.
 */
#include "scenarios.h"

#include "arrears_import_bench.h"
#include "company_check.h"
#include "company_generator.h"
#include "customer_import_bench.h"
#include "customer_list_bench.h"
#include "customer_type_bench.h"
#include "household_view_bench.h"
#include "late_fees_bench.h"
#include "lookup_codes_bench.h"
#include "ledger_bench.h"
#include "payment_bench.h"
#include "payment_import_bench.h"
#include "payment_season.h"
#include "save_customer_bench.h"
#include "scale_bench.h"
#include "summaries_bench.h"
#include "verification_bench.h"
#include "engine/core/schema.h"
#include "platform/db/database.h"
#include "receipt_pdf_bench.h"
#include "workbook_bench.h"
#include "year_change_bench.h"

namespace hc::bench {
namespace {

// The rows now in `tables`, and the floor of writing as many rows of their
// average width.
ScenarioResult rowsWritten(Database& db, const QStringList& tables) {
  ScenarioResult result;
  qint64 cells = 0;
  for (const QString& table : tables) {
    const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    result.rows += rows;
    // Each table must be in the schema, because findTable's result is used without a check.
    cells += rows * findTable(table)->columns.size();
  }
  // The average width rounds to nearest: 10 rows over 75 cells give (75 + 5) / 10 = 8. With no
  // rows the width is 0, which avoids a division by zero.
  result.floor = {result.rows, result.rows > 0 ? int((cells + result.rows / 2) / result.rows) : 0};
  return result;
}

ScenarioResult generate(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  // Only generation is timed; counting the rows afterwards stays outside.
  watch.time([&] { generateCompany(db, shape); });
  return rowsWritten(db, generatedTables());
}

// The season the ledger benches read: three payments for every customer.
int seasonPayments(const CompanyShape& shape) { return 3 * shape.customers; }

ScenarioResult season(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  // The company is generated outside the watch, so only splitting the payments into a season is
  // timed.
  watch.time([&] { generatePaymentSeason(db, seasonPayments(shape)); });
  return rowsWritten(db, {u"交费明细表"_qs});
}

Verdict verifySeason(Database& db, const CompanyShape& shape) {
  QStringList failures = checkCompany(db, shape);
  const qint64 payments = db.scalar(u"SELECT count(*) FROM 交费明细表"_qs).toLongLong();
  // Besides the company's own rules, the season must hold exactly three payments per customer.
  if (payments != seasonPayments(shape))
    failures.append(u"payments: %1, expected %2"_qs.arg(payments).arg(seasonPayments(shape)));
  return {failures, companyFingerprint(db, shape)};
}

Verdict verifyCompany(Database& db, const CompanyShape& shape) {
  return {checkCompany(db, shape), companyFingerprint(db, shape)};
}

QList<Scenario> registry() {
  QList<Scenario> all{
      {u"generate"_qs, generate, verifyCompany},
      {u"payment-season"_qs, season, verifySeason},
      customerTypeChangeScenario(),
      saveCustomerScenario(),
      paymentScenario(),
      lateFeesScenario(),
      lateFeesFirstRunScenario(),
      receiptPdfScenario(),
      ledgerMonthScenario(),
      verifyBalanceScenario(),
      customerImportScenario(),
      paymentImportScenario(),
      arrearsImportScenario(),
  };
  // The order of this list is the order the driver runs for "all".
  return all + workbookScenarios() + householdViewScenarios() + customerListScenarios() + summariesScenarios() +
         yearChangeScenarios() + lookupCodeScenarios();
}

}  // namespace

const QList<Scenario>& scenarios() {
  // Built on the first call and kept, so the pointers findScenario returns stay valid for the rest
  // of the process.
  static const QList<Scenario> all = registry();
  return all;
}

const Scenario* findScenario(const QString& name) {
  for (const Scenario& s : scenarios())
    if (s.name == name) return &s;
  return nullptr;
}

const QList<ScenarioSet>& scenarioSets() {
  // Built once like scenarios(). Because scaleSet calls findScenario, the scenario list is built
  // first.
  static const QList<ScenarioSet> all{scaleSet()};
  return all;
}

const ScenarioSet* findScenarioSet(const QString& name) {
  for (const ScenarioSet& s : scenarioSets())
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace hc::bench
