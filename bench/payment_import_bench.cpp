#include "payment_import_bench.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>

#include "company_check.h"
#include "company_generator.h"
#include "median.h"
#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "support/payment_workbook.h"

namespace hc::bench {
namespace {

// The bank's workbook: 20,000 rows, or one row for each open item of a
// smaller company; a tenth of its items are paid twice.
constexpr int kMostRows = 20'000;

int& importedRows() {
  static int rows = 0;
  return rows;
}

// How the timed work split up, for the verdict's summary.
QString& breakdown() {
  static QString text;
  return text;
}

// The workbook's rows (part payments of 1 on open items spread over the
// company) and the item each pays.
struct WorkbookRows {
  QList<QVariantList> rows;
  QList<qint64> items;
};

WorkbookRows workbookRows(Database& db, const QString& year) {
  const ResultTable t = db.select(
      u"select 联系地址,客户姓名,客户地区,费用名称,小区名称,编号 from 欠费明细表 where 交费年度=:年度 and 欠费金额>:下限 "
      "and 费用名称 in ('供暖年费','开户费','停供费') order by 编号"_qs,
      {{u"年度"_qs, year}, {u"下限"_qs, Money::fromInteger(2).toVariant()}});
  const int rows = std::min<int>(kMostRows, int(t.rowCount()));
  const int items = rows * 9 / 10;
  if (items == 0) throw DbError(u"too few open items to import payments on"_qs);
  importedRows() = rows;
  WorkbookRows out;
  for (int i = 0; i < rows; ++i) {
    const QVariantList& r = t.rows[qsizetype(i % items) * t.rowCount() / items];
    out.rows.append({r[1], 1, year + u"-11-20"_qs, r[2], u"银行代收"_qs, r[3], u"银行"_qs, u"YH%1"_qs.arg(i), r[0], r[4],
                     QString(), QString()});
    out.items.append(r[5].toLongLong());
  }
  return out;
}

// Serial numbers of the floor's payment rows, far above the program's own.
constexpr qint64 kFloorSerials = 900'000'000;

// The floor: the writes the import cannot do without, in their barest form
// and one transaction: the staged rows into the staging table, the payment
// rows into the ledger with its indexes, the items lowered and the customers'
// totals raised once each. What the import adds (reading cells, checks, the
// register, flags) is what the ratio shows.
double bareImportWrites(Database& db, const WorkbookRows& w, const QString& year) {
  const Dialect& d = db.dialect();
  QStringList cells;
  for (int c = 0; c < 14; ++c) cells.append(d.jsonRowsText(c));
  cells[1] = u"cast("_qs + cells[1] + u" as bigint)*10000"_qs;  // 交费金额 in ten-thousandths
  for (int c : {12, 13}) cells[c] = u"cast("_qs + cells[c] + u" as bigint)"_qs;
  QList<QVariantList> staged;
  for (int i = 0; i < w.rows.size(); ++i) {
    QVariantList row = w.rows[i];
    row.append(i + 2);
    row.append(w.items[i]);
    staged.append(row);
  }
  const QVariantMap p{{u"行"_qs, Dialect::jsonRowsValue(staged)}, {u"操作人"_qs, u"下限"_qs}, {u"年度"_qs, year},
                      {u"起点"_qs, kFloorSerials}};
  const QString mine = u"from 收费临时表 s where s.操作人=:操作人"_qs;
  QElapsedTimer timer;
  timer.start();
  {
    Transaction transaction(db);
    db.exec(u"insert into 收费临时表 (客户姓名,交费金额,交费日期,客户地区,收费备注,费用名称,操作员,发票号,联系地址,小区名称,"
            "大楼名称,客户类型,excel编号,欠费编号,操作人,已生成) select "_qs +
                cells.join(u',') + u",:操作人,0 from "_qs + d.jsonRowsFrom(u"行"_qs),
            p);
    db.exec(u"insert into 交费明细表 (联系地址,客户姓名,交费金额,交费日期,交费年度,客户地区,收费备注,费用名称,操作员,发票号,"
            "流水号,流水号2,小区名称,大楼名称,客户类型) select s.联系地址,s.客户姓名,s.交费金额,s.交费日期,:年度,s.客户地区,"
            "s.收费备注,s.费用名称,s.操作人,s.发票号,cast(:起点+s.excel编号 as varchar(20)),:起点+s.excel编号,s.小区名称,"
            "s.大楼名称,s.客户类型 "_qs +
                mine,
            p);
    db.exec(u"update 欠费明细表 as i set 欠费金额=i.欠费金额-t.合计 from (select s.欠费编号, sum(s.交费金额) as 合计 "_qs +
                mine + u" group by s.欠费编号) as t where i.编号=t.欠费编号"_qs,
            p);
    db.exec(u"update 客户资料 as c set 已缴费用=coalesce(c.已缴费用,0)+t.合计 from (select s.联系地址, sum(s.交费金额) "
            "as 合计 "_qs + mine + u" group by s.联系地址) as t where c.联系地址=t.联系地址"_qs,
            p);
    transaction.commit();
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  // Untimed: the company as it was, for the next turn and the check.
  Transaction undo(db);
  db.exec(u"update 欠费明细表 as i set 欠费金额=i.欠费金额+t.合计 from (select s.欠费编号, sum(s.交费金额) as 合计 "_qs +
              mine + u" group by s.欠费编号) as t where i.编号=t.欠费编号"_qs,
          p);
  db.exec(u"update 客户资料 as c set 已缴费用=c.已缴费用-t.合计 from (select s.联系地址, sum(s.交费金额) as 合计 "_qs + mine +
              u" group by s.联系地址) as t where c.联系地址=t.联系地址"_qs,
          p);
  db.exec(u"delete from 交费明细表 where 流水号2>:起点"_qs, p);
  db.exec(u"delete from 收费临时表 where 操作人=:操作人"_qs, p);
  undo.commit();
  return seconds;
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  const WorkbookRows rows = workbookRows(db, shape.currentYear);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"收费.xlsx"_qs);
  test::writePaymentWorkbook(path, rows.rows);

  // The floor in turns before and after the import (which books a workbook
  // once), so a cache growing warm favours neither.
  Timings floor;
  const auto timeFloor = [&] { floor.addSeconds(bareImportWrites(db, rows, shape.currentYear)); };
  timeFloor();
  timeFloor();

  Session session;
  session.yonghuming = u"admin"_qs;
  session.dangqian_niandu = shape.currentYear;
  QElapsedTimer part;
  double staging = 0;
  watch.time([&] {
    part.start();
    const PaymentStaging staged = stagePaymentWorkbook(db, path, session);
    if (!staged.refusal.isEmpty()) throw DbError(u"staging: "_qs + staged.refusal);
    staging = double(part.nsecsElapsed()) / 1e9;
    part.start();
    const PaymentImportOutcome out = applyStagedPayments(db, session, {}, {}, QDate(shape.currentYear.toInt(), 11, 21));
    if (out.kind != PaymentImportOutcome::Kind::Applied) throw DbError(u"applying: "_qs + out.message);
  });
  breakdown() = u"read and stage %1 s, check, apply and register %2 s"_qs.arg(staging, 0, 'f', 2)
                    .arg(double(part.nsecsElapsed()) / 1e9, 0, 'f', 2);
  timeFloor();

  ScenarioResult result;
  result.rows = importedRows();
  result.floor.rows = importedRows();
  result.floor.measure = [seconds = floor.medianSeconds()](Database&) { return seconds; };
  return result;
}

Verdict verify(Database& db, const CompanyShape& shape) {
  QStringList failures = checkCompany(db, shape);
  const qint64 imported = db.scalar(u"select count(*) from 交费明细表 where 发票号 like 'YH%'"_qs).toLongLong();
  if (imported != importedRows())
    failures.append(u"imported payments: %1, expected %2"_qs.arg(imported).arg(importedRows()));
  const qint64 registered = db.scalar(u"select count(*) from 导入登记"_qs).toLongLong();
  if (registered != importedRows())
    failures.append(u"registered rows: %1, expected %2"_qs.arg(registered).arg(importedRows()));
  return {failures, breakdown()};
}

}  // namespace

Scenario paymentImportScenario() { return {u"import-payments"_qs, run, verify}; }

}  // namespace hc::bench
