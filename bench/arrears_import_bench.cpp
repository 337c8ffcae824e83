/*
 * Benchmarks the arrears import. run generates the company, or reuses it, and writes a 20,000-row
 * workbook built from its customers into a temporary folder. It then times staging and applying
 * that workbook under a session set to the shape's current year. Afterwards it records a failure
 * when the import did not apply or when the item table did not grow by exactly the row count.
 * Failures go into a function-local static list that verdict reports, so verdict must follow run
 * in the same process.
 */
#include "arrears_import_bench.h"

#include <QTemporaryDir>

#include "company_generator.h"
#include "engine/core/schema.h"
#include "engine/core/session.h"
#include "engine/imports/arrears_import.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/workbook/workbook_writer.h"

namespace hc::bench {
namespace {

constexpr int kRows = 20000;
const QString kOperator = u"bench"_qs;

// Counted before and after the timed part, so the difference is the number of rows the import
// added.
qint64 itemCount(Database& db) { return db.scalar(u"select count(*) from 欠费明细表"_qs).toLongLong(); }

// What the last run found wrong, for its verdict.
QStringList& lastFailures() {
  // Static because verdict gets nothing from run. The list is cleared at the start of each run.
  static QStringList failures;
  return failures;
}

// Earlier years' arrears and property fees of the current year, over the
// customers in turn (a customer gets several rows when there are fewer).
void writeArrearsWorkbook(Database& db, const CompanyShape& shape, const QString& path) {
  const ResultTable customers = db.select(u"select 联系地址,客户姓名,客户地区,小区名称,大楼名称,客户类型 from 客户资料 order by 联系地址"_qs);
  // Without customers the modulo in the row loop would divide by zero, so the workbook is refused
  // first.
  if (customers.rowCount() == 0) throw DbError(u"no customers to import arrears for"_qs);
  QList<WorkbookColumn> columns;
  for (const char16_t* h : {u"客户姓名", u"欠费金额", u"欠费年度", u"客户地区", u"欠费备注", u"费用名称", u"操作员",
                            u"联系地址", u"小区名称", u"大楼名称", u"客户类型", u"收费标准", u"面积"})
    columns.append({QString::fromUtf16(h)});
  WorkbookWriter writer(path, columns, u"欠费"_qs);
  for (int i = 0; i < kRows; ++i) {
    // Cycles through the customers in address order: with 1,000 customers, row 1,500 uses customer
    // 500.
    const QVariantList& c = customers.rows[i % customers.rowCount()];
    const bool property = i % 3 == 0;
    // Every third row (i = 0, 3, 6, …) is a current-year property fee; the rest fall in years
    // "2010年" to "2019年" by i % 10, so row 7 gives "2017年".
    const QString year = property ? shape.currentYear : u"20%1年"_qs.arg(10 + i % 10);
    // Amounts have yuan 100 to 999 from i % 900 and two zero-padded cents from i % 100: row 1234
    // gives "434.34" and row 5 gives "105.05". The cells follow the header order above.
    writer.addRow({c[1], u"%1.%2"_qs.arg(100 + i % 900).arg(i % 100, 2, 10, QChar(u'0')), year, c[2], u"旧系统"_qs,
                   property ? u"物业费"_qs : u"供暖年费"_qs, u"王"_qs, c[0], c[3], c[4], c[5], u"1.5"_qs, u"80"_qs});
  }
  writer.save();
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  generateCompany(db, shape);
  // The folder and the workbook in it are removed when run returns, after the timing is done.
  QTemporaryDir dir;
  const QString path = dir.filePath(u"欠费.xlsx"_qs);
  writeArrearsWorkbook(db, shape, path);
  Session s;
  s.yonghuming = kOperator;
  s.dangqian_niandu = shape.currentYear;
  const qint64 before = itemCount(db);
  ArrearsImportOutcome out;
  // Only staging and applying are timed; generation and writing the workbook stay outside.
  watch.time([&] {
    const ArrearsStaging staged = stageArrearsWorkbook(db, path, kOperator);
    // A refusal aborts the scenario by throwing, and out keeps its default.
    if (!staged.refusal.isEmpty()) throw DbError(staged.refusal);
    out = applyStagedArrears(db, s);
  });
  if (out.kind != ArrearsImportOutcome::Kind::Applied) lastFailures().append(out.message);
  if (itemCount(db) - before != kRows)
    lastFailures().append(u"%1 items added, %2 rows imported"_qs.arg(itemCount(db) - before).arg(kRows));
  // Reports kRows together with kRows and the column count of the item table's schema definition.
  return {kRows, {kRows, int(findTable(u"欠费明细表"_qs)->columns.size())}};
}

// Ignores the database and the shape and reports what the last run collected.
Verdict verdict(Database&, const CompanyShape&) {
  return {lastFailures(), u"%1 workbook rows staged and applied"_qs.arg(kRows)};
}

}  // namespace

Scenario arrearsImportScenario() { return {u"import-arrears"_qs, run, verdict}; }

}  // namespace hc::bench
