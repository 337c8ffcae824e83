#include "year_change_bench.h"

#include "company_generator.h"
#include "engine/core/schema.h"
#include "engine/core/session.h"
#include "engine/years/charge_year_change.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"

namespace hc::bench {
namespace {

QString nextYear(const CompanyShape& shape) { return QString::number(shape.currentYear.toInt() + 1); }

Session yearSession(const CompanyShape& shape) {
  Session s;
  // The administrator the schema installs, who holds every right of the year change.
  s.yonghuming = u"admin"_qs;
  s.dangqian_niandu = shape.currentYear;
  s.kaihufei = s.tinggongfei = s.zhanyongfei = u"是"_qs;
  s.jisuan_jingdu = u"角分"_qs;
  s.kaihufei_jiage = Money::fromInteger(15);
  s.tinggongfei_bilv = Money::fromInteger(30);
  return s;
}

void check(const YearChangeOutcome& out) {
  if (!out.done()) throw DbError(out.message);
}

int columnsOf(const QString& table) { return int(findTable(table)->columns.size()); }

// The floor of writing rows of several tables: all of them, at their average width.
Floor rowsOfTables(const QList<QPair<qint64, QString>>& written) {
  qint64 rows = 0, cells = 0;
  for (const auto& [count, table] : written) {
    rows += count;
    cells += count * columnsOf(table);
  }
  if (rows == 0) return {};
  return {rows, int(cells / rows)};
}

qint64 count(Database& db, const QString& sql, const QVariantMap& params = {}) {
  return db.scalar(sql, params).toLongLong();
}

// Some new accounts, occupied networks and prepaid balances, so every statement of the new year has rows.
void prepareNewYear(Database& db) {
  Transaction t(db);
  db.exec(u"update 客户资料 set 新开户='是' where Id % 40 = 0"_qs);
  db.exec(u"update 客户资料 set 应收占网费=500000 where 当前状态<>'使用' and Id % 3 = 0"_qs);
  db.exec(u"insert into 预收剩余表 (联系地址,剩余金额) select 联系地址,(Id % 7) * 4000000 from 客户资料 where Id % 10 = 0"_qs);
  t.commit();
}

ScenarioResult archive(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  // Besides the archive rows it rewrites every customer row that carries a new account's marks.
  const qint64 rewritten = count(db, u"select count(*) from 客户资料 where 新开户 is not null or 开户费 is null "
                                     "or 开户费<>0 or 开户日期 is not null"_qs);
  Session s = yearSession(shape);
  watch.time([&] { check(archiveCurrentYear(db, shape.currentYear, s)); });
  const qint64 archived = count(db, u"select count(*) from 历史客户资料 where 年度=:y"_qs, {{u"y"_qs, shape.currentYear}});
  return {archived, rowsOfTables({{archived, u"历史客户资料"_qs}, {rewritten, u"客户资料"_qs}})};
}

Verdict verifyArchive(Database& db, const CompanyShape& shape) {
  Verdict v;
  const qint64 customers = count(db, u"select count(*) from 客户资料"_qs);
  const qint64 archived = count(db, u"select count(*) from 历史客户资料 where 年度=:y"_qs, {{u"y"_qs, shape.currentYear}});
  if (archived != customers) v.failures.append(u"archived %1 of %2 customers"_qs.arg(archived).arg(customers));
  if (!db.scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString().isEmpty())
    v.failures.append(u"a current year is still set"_qs);
  v.summary = u"%1 customers archived"_qs.arg(archived);
  return v;
}

// Opens the year after the archived current one, untimed unless `watch` is given.
qint64 openNext(Database& db, const CompanyShape& shape, Stopwatch* watch) {
  Session s = yearSession(shape);
  prepareNewYear(db);
  const NewYearRequest request{nextYear(shape), nextYear(shape) + u"-12-31"_qs, nextYear(shape) + u"-11-15"_qs,
                               QString::number(nextYear(shape).toInt() + 1) + u"-03-15"_qs, true};
  if (watch) watch->time([&] { check(createChargeYear(db, request, s)); });
  else check(createChargeYear(db, request, s));
  return count(db, u"select count(*) from 欠费明细表 where 交费年度=:y"_qs, {{u"y"_qs, nextYear(shape)}});
}

// Archives the current year and opens the next, untimed unless `watch` is given.
qint64 createNext(Database& db, const CompanyShape& shape, Stopwatch* watch) {
  Session s = yearSession(shape);
  check(archiveCurrentYear(db, shape.currentYear, s));
  return openNext(db, shape, watch);
}

ScenarioResult newYearRows(Database& db, qint64 items) {
  // Besides the items it keeps and rewrites every customer row.
  const qint64 customers = count(db, u"select count(*) from 客户资料"_qs);
  return {items, rowsOfTables({{items, u"欠费明细表"_qs}, {customers, u"新年度前客户资料"_qs}, {customers, u"客户资料"_qs}})};
}

// The next year, timed, on a company whose current year is archived.
ScenarioResult newYearAfterArchive(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  const qint64 items = openNext(db, shape, &watch);
  return newYearRows(db, items);
}

ScenarioResult newYear(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  const qint64 items = createNext(db, shape, &watch);
  return newYearRows(db, items);
}

Verdict verifyNewYear(Database& db, const CompanyShape& shape) {
  Verdict v;
  const QVariantMap y{{u"y"_qs, nextYear(shape)}};
  const qint64 inUse = count(db, u"select count(*) from 客户资料 where 当前状态='使用' and 热费金额<>0"_qs);
  const qint64 heating = count(db, u"select count(*) from 欠费明细表 where 交费年度=:y and 费用名称='供暖年费'"_qs, y);
  const qint64 covered = count(db, u"select count(*) from 预收冲减记录 where 交费年度=:y and 冲减金额>0"_qs, y);
  // A heating item the prepayment covered is gone; the rest are there.
  if (heating > inUse || heating < inUse - covered)
    v.failures.append(u"heating items %1 for %2 customers in use"_qs.arg(heating).arg(inUse));
  const qint64 wrongOpening = count(db, u"select count(*) from 客户资料 where 新开户='是' and 开户费<>"
                                        "(供热面积*15 + 50)/100*100"_qs);
  if (wrongOpening) v.failures.append(u"%1 opening fees differ from area × 15"_qs.arg(wrongOpening));
  if (db.scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString() != nextYear(shape))
    v.failures.append(u"the new year is not current"_qs);
  v.summary = u"%1 heating items, %2 offsets"_qs.arg(heating).arg(covered);
  return v;
}

// Deletes the new year, timed; `items` of it were there.
ScenarioResult deleteNext(Database& db, const CompanyShape& shape, Stopwatch& watch, qint64 items) {
  Session s = yearSession(shape);
  s.dangqian_niandu = nextYear(shape);
  const qint64 customers = count(db, u"select count(*) from 客户资料"_qs);
  watch.time([&] { check(deleteChargeYear(db, nextYear(shape), s)); });
  // Besides deleting the items it gives every customer row back what the year changed.
  return {items, rowsOfTables({{items, u"欠费明细表"_qs}, {customers, u"客户资料"_qs}})};
}

Verdict verifyDelete(Database& db, const CompanyShape& shape) {
  Verdict v;
  const QVariantMap y{{u"y"_qs, nextYear(shape)}};
  if (const qint64 left = count(db, u"select count(*) from 欠费明细表 where 交费年度=:y"_qs, y))
    v.failures.append(u"%1 items of the deleted year left"_qs.arg(left));
  if (count(db, u"select count(*) from 收费年度 where 收费年度=:y"_qs, y)) v.failures.append(u"the year row is left"_qs);
  const qint64 prepaid = count(db, u"select coalesce(sum(剩余金额),0) from 预收剩余表"_qs);
  const qint64 expected = count(db, u"select coalesce(sum((Id % 7) * 4000000),0) from 客户资料 where Id % 10 = 0"_qs);
  if (prepaid != expected) v.failures.append(u"prepaid balances %1, expected %2"_qs.arg(prepaid).arg(expected));
  v.summary = u"balances restored"_qs;
  return v;
}

ScenarioResult deleteYear(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  return deleteNext(db, shape, watch, createNext(db, shape, nullptr));
}

ScenarioResult deleteNewYear(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  return deleteNext(db, shape, watch,
                    count(db, u"select count(*) from 欠费明细表 where 交费年度=:y"_qs, {{u"y"_qs, nextYear(shape)}}));
}

}  // namespace

QList<Scenario> yearChangeSteps() {
  return {{u"year-archive"_qs, archive, verifyArchive},
          {u"year-new"_qs, newYearAfterArchive, verifyNewYear},
          {u"year-delete"_qs, deleteNewYear, verifyDelete}};
}

QList<Scenario> yearChangeScenarios() {
  return {{u"year-archive"_qs, archive, verifyArchive},
          {u"year-new"_qs, newYear, verifyNewYear},
          {u"year-delete"_qs, deleteYear, verifyDelete}};
}

}  // namespace hc::bench
