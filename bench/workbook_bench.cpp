/*
 * Benchmarks writing and reading spreadsheet workbooks through WorkbookWriter and WorkbookReader.
 * wb-write times only the writing of 20,000 generated rows and then reads them back untimed to
 * check them. wb-read writes untimed and times only the read. wb-read-register writes one
 * customer-list row per customer of the shape and times a sheet read cut to the current-year
 * columns. Each scenario first clears the shared static failure list and records mismatches in it,
 * and its verdict reports that list afterwards, so a verdict must run right after its own
 * scenario. Every row is rebuilt from its index, so the checks regenerate expected values instead
 * of storing them.
 */
#include "workbook_bench.h"

#include <QDate>
#include <QTemporaryDir>

#include "engine/core/schema.h"
#include "engine/customerlist/customer_search.h"
#include "engine/customerlist/customer_workbook.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"

namespace hc::bench {
namespace {

// Fixed row count that the writer, the row-by-row check and finished() all use.
constexpr int kRows = 20000;

// benchRow lists its values and texts in this same column order, so a reordering here must be
// matched there. The static list is built once and returned by reference.
const QList<WorkbookColumn>& columns() {
  using K = WorkbookCellKind;
  static const QList<WorkbookColumn> all{
      {u"编号"_qs, K::Number},     {u"联系地址"_qs, K::Text},   {u"客户姓名"_qs, K::Text},
      {u"客户地区"_qs, K::Text},   {u"小区名称"_qs, K::Text},   {u"大楼名称"_qs, K::Text},
      {u"单元"_qs, K::Text},       {u"房间号"_qs, K::Text},     {u"客户类型"_qs, K::Text},
      {u"当前状态"_qs, K::Text},   {u"供热面积"_qs, K::Money},  {u"供热标准"_qs, K::Money},
      {u"热费金额"_qs, K::Money},  {u"开户日期"_qs, K::Date},   {u"手机号码"_qs, K::Text},
  };
  return all;
}

// Row i as written, and as the reader must give it back.
struct BenchRow {
  // Typed values for the writer: Money columns go in as raw integers from raw(), and the date goes
  // in as a QDate.
  QVariantList values;
  // The strings the reader must return for the same cells: amounts through Money::toString and the
  // date in ISO form.
  QStringList texts;
};

// Every field is a modulo of i, so the same i always yields the same row. For example, i=5 gives
// station 供热站06 (5%6+1, padded to 2), district 小区006, building 6号楼, unit 2, room 0106 (5+101,
// padded to 4), type 商业 because 5%5==0, and status 使用 because 5%9≠0.
BenchRow benchRow(int i) {
  const QString station = u"供热站%1"_qs.arg(i % 6 + 1, 2, 10, QChar(u'0'));
  const QString district = u"小区%1"_qs.arg(i % 97 + 1, 3, 10, QChar(u'0'));
  const QString building = u"%1号楼"_qs.arg(i % 12 + 1);
  const QString unit = QString::number(i % 4 + 1);
  const QString room = u"%1"_qs.arg(i % 2400 + 101, 4, 10, QChar(u'0'));
  const QString address = station + district + building + unit + u"单元"_qs + room;
  const QString name = QStringList{u"张"_qs, u"王"_qs, u"李"_qs, u"赵"_qs}[i % 4] + QString::number(i);
  const QString type = i % 5 == 0 ? u"商业"_qs : u"居民"_qs;
  const QString status = i % 9 == 0 ? u"停供"_qs : u"使用"_qs;
  // Raw area cycles over 1500 steps, e.g. i=5 gives 500000+5*1234=506170.
  const Money area = Money::fromRaw(500000 + qint64(i % 1500) * 1234);
  const Money standard = Money::fromRaw(i % 5 == 0 ? 356000 : 228500);
  // The fee is area × standard, rounded to 2 decimals half away from zero.
  const Money fee = (area * standard).rounded(2, RoundMode::HalfAwayFromZero);
  // Opening dates cycle through 5000 days starting at 2010-01-01.
  const QDate opened = QDate(2010, 1, 1).addDays(i % 5000);
  const QString mobile = u"139%1"_qs.arg(i, 8, 10, QChar(u'0'));

  BenchRow row;
  row.values = {i + 1, address, name, station, district, building, unit, room, type, status,
                area.raw(), standard.raw(), fee.raw(), opened, mobile};
  row.texts = {QString::number(i + 1), address, name, station, district, building, unit, room, type, status,
               area.toString(), standard.toString(), fee.toString(), opened.toString(Qt::ISODate), mobile};
  return row;
}

// Each row is generated and handed to the writer, and save() comes only after all kRows rows.
void writeBenchWorkbook(const QString& path) {
  WorkbookWriter writer(path, columns(), u"客户资料"_qs);
  for (int i = 0; i < kRows; ++i) writer.addRow(benchRow(i).values);
  writer.save();
}

// What the last run found wrong, for its verdict (the file is gone by then).
QStringList& lastFailures() {
  // The function-local static outlives each scenario's temporary directory, so the verdict can
  // still see what went wrong.
  static QStringList failures;
  return failures;
}

// A row-count mismatch is recorded first. The comparison then stops once five failures are held in
// total. Row i is reported as i+2 because reader row 0 matches benchRow(0) and the heading takes
// the first sheet row.
void checkRowsRead(const QList<QStringList>& rows) {
  QStringList& failures = lastFailures();
  if (rows.size() != kRows) failures.append(u"%1 rows read, %2 written"_qs.arg(rows.size()).arg(kRows));
  for (int i = 0; i < rows.size() && failures.size() < 5; ++i)
    if (rows[i] != benchRow(i).texts) failures.append(u"row %1 reads back as %2"_qs.arg(i + 2).arg(rows[i].join(u'|')));
}

// Reports kRows rows, with the floor at kRows rows of the workbook's column width.
ScenarioResult finished() { return {kRows, {kRows, int(columns().size())}}; }

// Only the writing is timed. The read-back check runs afterwards, before dir removes the file on
// return.
ScenarioResult writeScenario(Database&, const CompanyShape&, Stopwatch& watch) {
  lastFailures().clear();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"bench.xlsx"_qs);
  watch.time([&] { writeBenchWorkbook(path); });
  checkRowsRead(WorkbookReader::readRows(path, 0, int(columns().size())));
  return finished();
}

// The write is untimed here, and the stopwatch covers only readRows.
ScenarioResult readScenario(Database&, const CompanyShape&, Stopwatch& watch) {
  lastFailures().clear();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"bench.xlsx"_qs);
  writeBenchWorkbook(path);
  QList<QStringList> rows;
  watch.time([&] { rows = WorkbookReader::readRows(path, 0, int(columns().size())); });
  checkRowsRead(rows);
  return finished();
}

// wb-write and wb-read share this verdict. Its summary reads "20000 rows x 15 columns".
Verdict verdict(Database&, const CompanyShape&) {
  return {lastFailures(), u"%1 rows x %2 columns"_qs.arg(kRows).arg(columns().size())};
}

// A firm's register as the customer list exports it: every column of the
// list, one row per customer of the shape.
QVariantList registerRow(int i) {
  const QString station = u"供热站%1"_qs.arg(i % 6 + 1, 2, 10, QChar(u'0'));
  const QString district = u"小区%1"_qs.arg(i % 97 + 1, 3, 10, QChar(u'0'));
  const QString building = u"%1号楼"_qs.arg(i % 12 + 1);
  const QString unit = QString::number(i % 4 + 1);
  const QString room = u"%1"_qs.arg(i % 2400 + 101, 4, 10, QChar(u'0'));
  const Money area = Money::fromRaw(500000 + qint64(i % 1500) * 1234);
  const Money standard = Money::fromRaw(i % 5 == 0 ? 356000 : 228500);
  QVariantList row;
  for (const QString& column : customerListColumns()) {
    if (columnKind(u"客户资料"_qs, column) == ColumnKind::Money) row.append(QVariant::fromValue(Money()));
    else row.append(QVariant());
  }
  const auto set = [&](const char16_t* column, const QVariant& value) {
    row[customerListColumns().indexOf(QString::fromUtf16(column))] = value;
  };
  set(u"客户姓名", QStringList{u"张"_qs, u"王"_qs, u"李"_qs, u"赵"_qs}[i % 4] + QString::number(i));
  set(u"联系电话", u"0451-%1"_qs.arg(i % 10000000, 7, 10, QChar(u'0')));
  set(u"客户地区", station);
  set(u"联系地址", station + district + building + unit + u"单元"_qs + room + u"-"_qs + QString::number(i));
  set(u"身份证号", u"2301041980%1"_qs.arg(i, 8, 10, QChar(u'0')));
  set(u"客户类型", i % 5 == 0 ? u"商业"_qs : u"居民"_qs);
  set(u"供热面积", QVariant::fromValue(area));
  set(u"供热标准", QVariant::fromValue(standard));
  set(u"热费金额", QVariant::fromValue((area * standard).rounded(2, RoundMode::HalfAwayFromZero)));
  set(u"当前状态", i % 9 == 0 ? u"停供"_qs : u"使用"_qs);
  set(u"小区名称", district), set(u"大楼名称", building), set(u"单元", unit), set(u"房间号", room);
  set(u"建筑面积", QVariant::fromValue(area));
  set(u"手工编码", u"%1"_qs.arg(i, 8, 10, QChar(u'0')));
  set(u"新开户", u"否"_qs);
  set(u"手机号码", u"139%1"_qs.arg(i, 8, 10, QChar(u'0')));
  set(u"是否欠费", u"是"_qs);
  set(u"开户日期", QDate(2010, 1, 1).addDays(i % 5000).toString(Qt::ISODate));
  set(u"id", i + 1);
  return row;
}

// Reads the register back as the current-year import does, keeping its
// columns A–Z: run it at --customers 1000000 under /usr/bin/time -v to see
// the reader's peak memory.
ScenarioResult readRegisterScenario(Database&, const CompanyShape& shape, Stopwatch& watch) {
  lastFailures().clear();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"客户资料.xlsx"_qs);
  {
    QList<WorkbookColumn> headings;
    for (const QString& column : customerListColumns())
      headings.append({column, workbookCellKind(columnKind(u"客户资料"_qs, column))});
    WorkbookWriter writer(path, headings, u"客户资料"_qs);
    for (int i = 0; i < shape.customers; ++i) writer.addRow(registerRow(i));
    writer.save();
  }
  SheetText sheet;
  // Only readSheet is timed. kCurrentYearColumns bounds how many columns it keeps.
  watch.time([&] { sheet = WorkbookReader::readSheet(path, kCurrentYearColumns); });
  // rowCount counts the heading row, hence the +1 here and the -1 in the message.
  if (sheet.rowCount() != shape.customers + 1)
    lastFailures().append(u"%1 rows read, %2 written"_qs.arg(sheet.rowCount() - 1).arg(shape.customers));
  // Spot-checks the first, middle and last customer. Sheet row i+1 holds customer i because row 0
  // is the heading, and columns 3 and 23 are compared with the regenerated row's entries.
  for (int i : {0, shape.customers / 2, shape.customers - 1}) {
    const QVariantList row = registerRow(i);
    if (sheet.cell(i + 1, 3) != row[3].toString() || sheet.cell(i + 1, 23) != row[23].toString())
      lastFailures().append(u"row %1 reads back as %2"_qs.arg(i + 2).arg(sheet.row(i + 1).join(u'|')));
  }
  // A first data row wider than kCurrentYearColumns means columns past Z survived the read.
  if (sheet.rowWidth(1) > kCurrentYearColumns) lastFailures().append(u"columns past Z were kept"_qs);
  // The floor uses the kept width, not the full export width.
  return {shape.customers, {shape.customers, kCurrentYearColumns}};
}

// The summary names both widths, e.g. "N rows x <exported columns> columns, <kept> kept".
Verdict registerVerdict(Database&, const CompanyShape& shape) {
  return {lastFailures(), u"%1 rows x %2 columns, %3 kept"_qs.arg(shape.customers)
                              .arg(customerListColumns().size())
                              .arg(kCurrentYearColumns)};
}

}  // namespace

// Pairs each scenario name with its run function and its verdict.
QList<Scenario> workbookScenarios() {
  return {{u"wb-write"_qs, writeScenario, verdict},
          {u"wb-read"_qs, readScenario, verdict},
          {u"wb-read-register"_qs, readRegisterScenario, registerVerdict}};
}

}  // namespace hc::bench
