/*
 * Times the balance check over the archived current year on a company with a season of payments.
 * The register is copied into the archive under the year, and one customer in a thousand gets
 * 20000 more heat fee there. unbalancedArchivedCustomers is then timed in turns with bare sums
 * over the same three tables. Its list is checked against a per-customer count of the same rule.
 * Failures go to a static list that the run clears first and verdict returns.
 */
#include "verification_bench.h"

#include "company_generator.h"
#include "engine/core/schema.h"
#include "engine/verification/balance_check.h"
#include "payment_season.h"
#include "platform/db/database.h"
#include "time_in_turns.h"

namespace hc::bench {
namespace {

QStringList& lastFailures() {
  static QStringList failures;
  return failures;
}

// The current register copied into the archive under its year, as the year
// change does, unless a year change before did already.
void archiveCurrentYear(Database& db, const QString& year) {
  // A year change earlier in the set may already have archived this year; copying again would
  // duplicate its rows.
  if (db.scalar(u"select count(*) from 历史客户资料 where 年度=:y"_qs, {{u"y"_qs, year}}).toLongLong() > 0) return;
  QStringList columns;
  for (const ColumnDef& c : findTable(u"历史客户资料"_qs)->columns)
    if (c.name != u"年度") columns.append(c.name);
  const QString list = columns.join(u", "_qs);
  // %1 is used twice. Columns A, B give insert into (A, B, 年度) select A, B, :y from the register.
  db.exec(u"insert into 历史客户资料 (%1, 年度) select %1, :y from 客户资料"_qs.arg(list), {{u"y"_qs, year}});
}

// The same rule customer by customer, as a cross-check of the set-based statement.
qint64 unbalancedCountOneByOne(Database& db, const QString& year) {
  // Counts customers in use whose fees and late fee, less discounts, the year's arrears items and
  // the year's payments, leave more than 10000. The 20000 added below is over that limit, so every
  // altered customer in use counts.
  return db
      .scalar(u"select count(*) from 历史客户资料 c where c.年度=:y and c.当前状态='使用' and abs("
              "coalesce(c.热费金额,0) + coalesce(c.开户费,0) + coalesce(c.滞纳金,0) - coalesce(c.优惠金额,0) "
              "- coalesce(c.减免金额,0) "
              "- coalesce((select sum(欠费金额) from 欠费明细表 i where i.联系地址=c.联系地址 and i.交费年度=:y),0) "
              "- coalesce((select sum(交费金额) from 交费明细表 p where p.联系地址=c.联系地址 and p.交费年度=:y),0)"
              ") > 10000"_qs,
              {{u"y"_qs, year}})
      .toLongLong();
}

ScenarioResult verifyBalance(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  generateCompany(db, shape);
  generatePaymentSeason(db, 3 * shape.customers);
  const QString year = shape.currentYear;
  archiveCurrentYear(db, year);
  const QVariantMap params{{u"y"_qs, year}};
  // A generated company adds up; one customer in a thousand is made not to, by 2 yuan.
  db.exec(u"update 历史客户资料 set 热费金额=热费金额+20000 where 年度=:y "
          "and 联系地址 in (select 联系地址 from 客户资料 where Id % 1000 = 0)"_qs,
          params);

  QStringList listed;
  ScenarioResult result;
  timeInTurns(watch, result, [&] { listed = unbalancedArchivedCustomers(db, year); }, [&] {
    db.select(u"select count(*), sum(热费金额) from 历史客户资料 where 年度=:y"_qs, params);
    db.select(u"select sum(欠费金额) from 欠费明细表 where 交费年度=:y"_qs, params);
    db.select(u"select sum(交费金额) from 交费明细表 where 交费年度=:y"_qs, params);
  });
  const qint64 expected = unbalancedCountOneByOne(db, year);
  // An empty list fails too, because the altered customers must show up. Only the sizes are
  // compared, not which customers are listed.
  if (listed.isEmpty() || listed.size() != expected)
    lastFailures().append(u"listed %1 customers, one by one %2"_qs.arg(listed.size()).arg(expected));
  // The rows counted are the archived register, the year's arrears items and the year's payments,
  // the same tables the floor scans.
  result.rows = db.scalar(u"select (select count(*) from 历史客户资料 where 年度=:y) + "
                          "(select count(*) from 欠费明细表 where 交费年度=:y) + "
                          "(select count(*) from 交费明细表 where 交费年度=:y)"_qs,
                          params)
                    .toLongLong();
  result.floor.rows = result.rows;
  return result;
}

Verdict verdict(Database&, const CompanyShape&) {
  return {lastFailures(), {}};
}

}  // namespace

Scenario verifyBalanceScenario() { return {u"verify-balance"_qs, verifyBalance, verdict}; }

}  // namespace hc::bench
