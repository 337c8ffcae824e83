/*
 * Two scenarios over a generated company's lookup codes. "lookup-codes" times issuing codes for
 * every household; verifyIssued then expects one PBKDF2-SHA256 digest, joined by address, per
 * customer. "lookup-check" issues the codes untimed, then times up to kChecks look-ups with a
 * fixed wrong code. Its floor reads the same code rows through the same join.
 */
#include "lookup_codes_bench.h"

#include <QDateTime>
#include <QElapsedTimer>

#include "company_generator.h"
#include "engine/lookup/household_lookup.h"
#include "engine/lookup/lookup_codes.h"
#include "platform/db/database.h"

namespace hc::bench {
namespace {

constexpr int kChecks = 1000;

ScenarioResult issueAll(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  qint64 issued = 0;
  watch.time([&] { issued = issueMissingLookupCodes(db).size(); });
  // No floor measure is set, so the driver falls back to the insert floor for as many rows as were
  // issued.
  return {issued, {issued, 3}};
}

Verdict verifyIssued(Database& db, const CompanyShape&) {
  QStringList failures;
  const qint64 customers = db.scalar(u"select count(*) from 客户资料"_qs).toLongLong();
  const qint64 codes =
      db.scalar(u"select count(*) from 查询码 q join 客户资料 c on c.联系地址=q.联系地址 where q.摘要 like 'pbkdf2-sha256$%'"_qs)
          .toLongLong();
  if (codes != customers) failures.append(u"codes: %1 of %2 households"_qs.arg(codes).arg(customers));
  return {failures, u"%1 codes"_qs.arg(codes)};
}

QStringList someAddresses(Database& db) {
  QStringList out;
  // Ordering by address gives the same sample on every run; with fewer codes than kChecks, every
  // one is taken.
  for (const QVariantList& r : db.select(u"select 联系地址 from 查询码 order by 联系地址 limit %1"_qs.arg(kChecks)).rows)
    out.append(r[0].toString());
  return out;
}

ScenarioResult checkWrongCodes(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  issueMissingLookupCodes(db);
  const QStringList addresses = someAddresses(db);
  const QDateTime now = QDateTime::currentDateTime();
  watch.time([&] {
    for (const QString& a : addresses) lookupHouseholdAccount(db, a, u"0000 0000 0000"_qs, now);
  });
  // Setting floor.measure makes the driver time these bare reads instead of an insert floor.
  ScenarioResult result{addresses.size(), {addresses.size(), 0, {}}};
  result.floor.measure = [addresses](Database& d) {
    QElapsedTimer t;
    t.start();
    for (const QString& a : addresses)
      d.scalar(u"select q.摘要 from 查询码 q join 客户资料 c on c.联系地址=q.联系地址 where q.联系地址=:a"_qs,
               {{u"a"_qs, a}});
    return double(t.nsecsElapsed()) / 1e9;
  };
  return result;
}

}  // namespace

QList<Scenario> lookupCodeScenarios() {
  // lookup-check has no verify; the driver then uses an empty verdict.
  return {{u"lookup-codes"_qs, issueAll, verifyIssued}, {u"lookup-check"_qs, checkWrongCodes, {}}};
}

}  // namespace hc::bench
