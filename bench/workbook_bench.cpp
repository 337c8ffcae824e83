#include "workbook_bench.h"

#include <QDate>
#include <QTemporaryDir>

#include "platform/money/money.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"

namespace hc::bench {
namespace {

constexpr int kRows = 20000;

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
  QVariantList values;
  QStringList texts;
};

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
  const Money area = Money::fromRaw(500000 + qint64(i % 1500) * 1234);
  const Money standard = Money::fromRaw(i % 5 == 0 ? 356000 : 228500);
  const Money fee = (area * standard).rounded(2, RoundMode::HalfAwayFromZero);
  const QDate opened = QDate(2010, 1, 1).addDays(i % 5000);
  const QString mobile = u"139%1"_qs.arg(i, 8, 10, QChar(u'0'));

  BenchRow row;
  row.values = {i + 1, address, name, station, district, building, unit, room, type, status,
                area.raw(), standard.raw(), fee.raw(), opened, mobile};
  row.texts = {QString::number(i + 1), address, name, station, district, building, unit, room, type, status,
               area.toString(), standard.toString(), fee.toString(), opened.toString(Qt::ISODate), mobile};
  return row;
}

void writeBenchWorkbook(const QString& path) {
  WorkbookWriter writer(path, columns(), u"客户资料"_qs);
  for (int i = 0; i < kRows; ++i) writer.addRow(benchRow(i).values);
  writer.save();
}

// What the last run found wrong, for its verdict (the file is gone by then).
QStringList& lastFailures() {
  static QStringList failures;
  return failures;
}

void checkRowsRead(const QList<QStringList>& rows) {
  QStringList& failures = lastFailures();
  if (rows.size() != kRows) failures.append(u"%1 rows read, %2 written"_qs.arg(rows.size()).arg(kRows));
  for (int i = 0; i < rows.size() && failures.size() < 5; ++i)
    if (rows[i] != benchRow(i).texts) failures.append(u"row %1 reads back as %2"_qs.arg(i + 2).arg(rows[i].join(u'|')));
}

ScenarioResult finished() { return {kRows, {kRows, int(columns().size())}}; }

ScenarioResult writeScenario(Database&, const CompanyShape&, Stopwatch& watch) {
  lastFailures().clear();
  QTemporaryDir dir;
  const QString path = dir.filePath(u"bench.xlsx"_qs);
  watch.time([&] { writeBenchWorkbook(path); });
  checkRowsRead(WorkbookReader::readRows(path, 0, int(columns().size())));
  return finished();
}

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

Verdict verdict(Database&, const CompanyShape&) {
  return {lastFailures(), u"%1 rows x %2 columns"_qs.arg(kRows).arg(columns().size())};
}

}  // namespace

QList<Scenario> workbookScenarios() {
  return {{u"wb-write"_qs, writeScenario, verdict}, {u"wb-read"_qs, readScenario, verdict}};
}

}  // namespace hc::bench
