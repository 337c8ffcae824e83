/*
 * Times renaming customer type 居民 to a new name at a new price. It works on a generated register
 * whose charge years are removed first, untimed. verify then works out each renamed customer's
 * heating fee in C++ and compares it with the database's. run and verify share the type names,
 * kStandard and changeSettings, so the check rounds to the same precision the change used.
 */
#include "customer_type_bench.h"

#include "company_generator.h"
#include "engine/core/session.h"
#include "engine/masterdata/customer_types.h"
#include "engine/customers/fee_rounding.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

const QString kOldName = u"居民"_qs;
const QString kNewName = u"居民（新价）"_qs;
const Money kStandard = Money::fromRaw(27'3500);  // 27.35

Session changeSettings() {
  Session s;
  s.yonghuming = u"admin"_qs;  // holds every right
  s.jisuan_jingdu = u"角分"_qs;
  s.tinggongfei_bilv = Money::fromInteger(30);
  // This is 12.5 on the same scale as kStandard.
  s.zhanyongfei_bilv = Money::fromRaw(12'5000);
  s.kaihufei_leixing_danjia = u"是"_qs;
  return s;
}

// Prices are set while the register is entered, before the first charge year
// exists (afterwards the program refuses to change them): the generated
// register without its years, untimed.
void registerBeforeFirstYear(Database& db) {
  // The four deletes and the reset of the year commit together.
  Transaction transaction(db);
  for (const char16_t* table : {u"交费明细表", u"欠费明细表", u"历史客户资料", u"收费年度"})
    db.exec(u"delete from "_qs + QString::fromUtf16(table));
  // Leaves no current charge year.
  db.exec(u"update 当前收费年度 set 当前收费年度=''"_qs);
  transaction.commit();
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  registerBeforeFirstYear(db);
  // Counted before the change; the result reports these customers as its rows.
  const qint64 customers =
      db.scalar(u"select count(*) from 客户资料 where 客户类型=:t"_qs, {{u"t"_qs, kOldName}}).toLongLong();
  QString refusal;
  watch.time([&] {
    refusal = changeCustomerType(db, kOldName, {kNewName, kStandard.toString(), u"3.15"_qs, u"1.25"_qs},
                                 changeSettings());
  });
  // An empty text means the change went through; any other text is thrown.
  if (!refusal.isEmpty()) throw DbError(refusal);
  // The floor is as many rows as renamed customers, 9 columns wide.
  return {customers, {customers, 9}};
}

// Every renamed customer in use carries the exact product rounded as the mode says.
Verdict verify(Database& db, const CompanyShape&) {
  Verdict v;
  const Session s = changeSettings();
  const ResultTable rows = db.select(
      u"select 联系地址, 供热面积, 热费金额, 当前状态 from 客户资料 where 客户类型=:t"_qs, {{u"t"_qs, kNewName}});
  qint64 checked = 0;
  for (const QVariantList& r : rows.rows) {
    // Only customers in use are checked; stopped customers are renamed but not recomputed here.
    if (r.value(3).toString() != u"使用") continue;
    // Area times the standard, rounded half away from zero to the decimals that 角分 gives.
    const Money expected = (Money::fromRaw(r.value(1).toLongLong()) * kStandard)
                               .rounded(databaseDecimals(s.jisuan_jingdu), RoundMode::HalfAwayFromZero);
    // Only the first five mismatches are listed, while checked counts every customer in use.
    if (Money::fromRaw(r.value(2).toLongLong()) != expected && v.failures.size() < 5)
      v.failures.append(u"%1: 热费金额 %2, expected %3"_qs.arg(r.value(0).toString())
                            .arg(Money::fromRaw(r.value(2).toLongLong()).toString(), expected.toString()));
    ++checked;
  }
  const qint64 left = db.scalar(u"select count(*) from 客户资料 where 客户类型=:t"_qs, {{u"t"_qs, kOldName}}).toLongLong();
  if (left != 0) v.failures.append(u"%1 customers still carry the old name"_qs.arg(left));
  v.summary = u"%1 renamed, %2 heating fees checked"_qs.arg(rows.rowCount()).arg(checked);
  return v;
}

}  // namespace

Scenario customerTypeChangeScenario() { return {u"type-price"_qs, run, verify}; }

}  // namespace hc::bench
