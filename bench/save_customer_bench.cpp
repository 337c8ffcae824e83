/*
 * Times one edit-mode save of a customer through saveCustomer on a generated company, taking the
 * median of several saves. It sets that beside the median of a one-column update of the same row.
 * The customer is the lowest Id in use with no payment in the current charging year. Each save
 * reloads the record, so its before-image matches what the previous save wrote.
 */
#include "save_customer_bench.h"

#include "company_generator.h"
#include "engine/core/session.h"
#include "engine/customers/customer_entry_save.h"
#include "median.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc::bench {
namespace {

// A customer in use who has paid nothing this year.
qint64 unpaidCustomer(Database& db, const QString& year) {
  // If no customer qualifies, min(Id) is null, which toLongLong turns into 0.
  return db.scalar(u"select min(Id) from 客户资料 c where 当前状态=:使用 and not exists (select 1 from 交费明细表 p "
                   "where p.联系地址=c.联系地址 and p.交费年度=:年度)"_qs,
                   {{u"使用"_qs, u"使用"_qs}, {u"年度"_qs, year}})
      .toLongLong();
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  Session s;
  s.yonghuming = u"admin"_qs;
  s.dangqian_niandu = db.scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString();
  const qint64 id = unpaidCustomer(db, s.dangqian_niandu);
  const std::optional<CustomerRecord> opened = loadCustomerRecord(db, id);
  if (!opened) throw DbError(u"no unpaid customer in use"_qs);

  QString refusal;
  const double median = medianSeconds([&](int i) {
    CustomerSaveRequest r;
    r.mode = EntryMode::Edit;
    // The record is reloaded on each run, so `before` is what the last save left, not the record
    // first opened.
    r.before = loadCustomerRecord(db, id);
    r.record = *r.before;
    r.record.name = opened->name + QString::number(i);  // every save writes
    r.year = s.dangqian_niandu;
    const SaveOutcome out = saveCustomer(db, r, s);
    // A refusal is only recorded inside the timed lambda. The last one seen fails the scenario
    // after the median is taken.
    if (!out.refusal.isEmpty()) refusal = out.refusal;
  });
  if (!refusal.isEmpty()) throw DbError(refusal);
  watch.addSeconds(median);

  ScenarioResult result;
  result.rows = 1;
  result.floor.rows = 1;
  // Only the Id is captured. The floor gets its database from the caller, and each run writes a
  // different phone number.
  result.floor.measure = [id](Database& db) {
    return medianSeconds([&](int i) {
      db.exec(u"update 客户资料 set 联系电话=:电话 where Id=:id"_qs, {{u"电话"_qs, QString::number(i)}, {u"id"_qs, id}});
    });
  };
  return result;
}

}  // namespace

Scenario saveCustomerScenario() { return {u"save-customer"_qs, run, {}}; }

}  // namespace hc::bench
