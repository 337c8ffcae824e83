#include "payment_import_bench.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "company_check.h"
#include "company_generator.h"
#include "engine/core/session.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/transaction.h"
#include "support/payment_workbook.h"

namespace hc::bench {
namespace {

constexpr int kRows = 20'000;
constexpr int kItems = kRows * 9 / 10;

// How the timed work split up, for the verdict's summary.
QString& breakdown() {
  static QString text;
  return text;
}

// The workbook's rows: part payments of 1 on open items spread over the company.
QList<QVariantList> workbookRows(Database& db, const QString& year) {
  const ResultTable t = db.select(
      u"select 联系地址,客户姓名,客户地区,费用名称,小区名称 from 欠费明细表 where 交费年度=:年度 and 欠费金额>:下限 "
      "and 费用名称 in ('供暖年费','开户费','停供费') order by 编号"_qs,
      {{u"年度"_qs, year}, {u"下限"_qs, Money::fromInteger(2).toVariant()}});
  if (t.rowCount() < kItems) throw DbError(u"too few open items to import payments on"_qs);
  QList<QVariantList> rows;
  for (int i = 0; i < kRows; ++i) {
    const QVariantList& r = t.rows[qsizetype(i % kItems) * t.rowCount() / kItems];
    rows.append({r[1], 1, year + u"-11-20"_qs, r[2], u"银行代收"_qs, r[3], u"银行"_qs, u"YH%1"_qs.arg(i), r[0], r[4],
                 QString(), QString()});
  }
  return rows;
}

// The floor: the same cells inserted bare into a table without indexes, in one
// statement that takes them as one bound value, the engine's quickest way in.
double bareInsert(Database& db, const QList<QVariantList>& rows) {
  db.exec(u"create table 导入下限 (a varchar(50),b varchar(50),c varchar(50),d varchar(50),e varchar(255),f varchar(50),"
          "g varchar(50),h varchar(50),i varchar(255),j varchar(50),k varchar(50),l varchar(50))"_qs);
  const Dialect& d = db.dialect();
  QStringList cells;
  for (int c = 0; c < 12; ++c) cells.append(d.jsonRowsText(c));
  QElapsedTimer timer;
  timer.start();
  {
    Transaction transaction(db);
    db.exec(u"insert into 导入下限 select "_qs + cells.join(u',') + u" from "_qs + d.jsonRowsFrom(u"行"_qs),
            {{u"行"_qs, Dialect::jsonRowsValue(rows)}});
    transaction.commit();
  }
  const double seconds = double(timer.nsecsElapsed()) / 1e9;
  db.exec(u"drop table 导入下限"_qs);
  return seconds;
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  generateCompany(db, shape);
  const QList<QVariantList> rows = workbookRows(db, shape.currentYear);
  QTemporaryDir dir;
  const QString path = dir.filePath(u"收费.xlsx"_qs);
  test::writePaymentWorkbook(path, rows);

  Session session;
  session.yonghuming = u"admin"_qs;
  session.dangqian_niandu = shape.currentYear;
  QElapsedTimer part;
  double reading = 0, staging = 0;
  watch.time([&] {
    part.start();
    const QList<SheetRow> read = readSheetRows(path, paymentImportLayout());
    reading = double(part.nsecsElapsed()) / 1e9;
    part.start();
    stageRows(db, paymentImportLayout(), session.yonghuming, read);
    staging = double(part.nsecsElapsed()) / 1e9;
    part.start();
    const PaymentImportOutcome out = applyStagedPayments(db, session);
    if (out.kind != PaymentImportOutcome::Kind::Applied) throw DbError(u"applying: "_qs + out.message);
  });
  breakdown() = u"read %1 s, stage %2 s, check and apply %3 s"_qs.arg(reading, 0, 'f', 2).arg(staging, 0, 'f', 2)
                    .arg(double(part.nsecsElapsed()) / 1e9, 0, 'f', 2);

  ScenarioResult result;
  result.rows = kRows;
  result.floor.rows = kRows;
  result.floor.measure = [rows](Database& d) { return bareInsert(d, rows); };
  return result;
}

Verdict verify(Database& db, const CompanyShape& shape) {
  QStringList failures = checkCompany(db, shape);
  const qint64 imported = db.scalar(u"select count(*) from 交费明细表 where 发票号 like 'YH%'"_qs).toLongLong();
  if (imported != kRows) failures.append(u"imported payments: %1, expected %2"_qs.arg(imported).arg(kRows));
  return {failures, breakdown()};
}

}  // namespace

Scenario paymentImportScenario() { return {u"import-payments"_qs, run, verify}; }

}  // namespace hc::bench
