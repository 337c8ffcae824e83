/*
 * Times the current-year customer import of a workbook whose rows come from a formula, then checks
 * the database against counts worked out from the same formula. run writes a 26-column .xlsx into
 * a temporary directory and sets the stored charge year. It then times only
 * importCurrentYearCustomers. verify recounts the customers, the heating, stop and opening fee
 * items, and the staged rows. importRow and verify share kYear and the same modulus rules, so a
 * change to a modulus in one must be made in the other as well.
 */
#include "customer_import_bench.h"

#include <QTemporaryDir>

#include "engine/core/session.h"
#include "engine/customerlist/customer_import.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"

namespace hc::bench {
namespace {

const QString kYear = u"2026"_qs;

// Customer i: status 使用 but every ninth stopped, a new account every twentieth.
QVariantList importRow(int i) {
  // Stations cycle through six names padded to two digits, so i = 13 gives 13 % 6 + 1 = 2, which
  // is 供热站02.
  const QString station = u"供热站%1"_qs.arg(i % 6 + 1, 2, 10, QChar(u'0'));
  // Districts cycle through 97 names padded to three digits, so i = 200 gives 200 % 97 + 1 = 7,
  // which is 小区007.
  const QString district = u"小区%1"_qs.arg(i % 97 + 1, 3, 10, QChar(u'0'));
  const QString building = u"%1号楼"_qs.arg(i % 12 + 1);
  const QString unit = QString::number(i % 4 + 1);
  const QString room = QString::number(i + 1);
  // The area repeats every 1500 customers in steps of 1234 raw units, so i = 1501 gives 500000 + 1
  // * 1234 = 501234 raw.
  const Money area = Money::fromRaw(500000 + qint64(i % 1500) * 1234);
  // Every fifth customer is typed 商业 below and gets the higher standard to match.
  const Money standard = Money::fromRaw(i % 5 == 0 ? 356000 : 228500);
  // Cells that are not set stay null QVariants, so the workbook leaves those columns empty.
  QVariantList row(26);
  row[0] = u"客户%1"_qs.arg(i);                        // A 客户姓名
  row[1] = u"0451-%1"_qs.arg(i, 7, 10, QChar(u'0'));   // B 联系电话
  row[2] = station;                                    // C 供热站
  row[6] = i % 5 == 0 ? u"商业"_qs : u"居民"_qs;        // G 客户类型
  row[8] = area.toString();                            // I 供热面积
  row[9] = standard.toString();                        // J 供热标准
  row[11] = i % 9 == 0 ? u"停供"_qs : u"使用"_qs;       // L 当前状态
  // The comma operator chains four assignments into one statement.
  row[12] = district, row[13] = building, row[14] = unit, row[16] = room;  // M N O Q
  row[21] = i % 20 == 0 ? u"是"_qs : u"否"_qs;          // V 新开户
  // Only new accounts carry an opening fee; every other row gets empty text.
  row[22] = i % 20 == 0 ? u"300"_qs : QString();       // W 开户费
  return row;
}

Session importSession() {
  Session s;
  s.yonghuming = u"admin"_qs;  // the administrator the schema installs: the import checks his stored rights
  s.dangqian_niandu = kYear;
  s.jisuan_jingdu = u"角分"_qs;
  s.kaihufei = u"是"_qs;
  s.tinggongfei = u"是"_qs;
  s.tinggongfei_bilv = Money::fromInteger(30);
  return s;
}

AddressOptions options() {
  AddressOptions o;
  o.districtBuildingUnitRoom = true;  // M + N + O + "单元" + Q
  o.addWords = true;
  return o;
}

ScenarioResult run(Database& db, const CompanyShape& shape, Stopwatch& watch) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"customers.xlsx"_qs);
  QList<WorkbookColumn> columns;
  for (int c = 0; c < 26; ++c) columns.append({QString(QChar(u'A' + c))});
  {
    // The writer lives only in this block, so it is gone before the import opens the file.
    WorkbookWriter writer(path, columns);
    for (int i = 0; i < shape.customers; ++i) writer.addRow(importRow(i));
    writer.save();
  }
  // Makes the stored current charge year match the session's kYear.
  db.exec(u"update 当前收费年度 set 当前收费年度=:y"_qs, {{u"y"_qs, kYear}});
  CustomerImportOutcome out;
  // Only the import is timed; writing the workbook and the year update stay outside the stopwatch.
  watch.time([&] { out = importCurrentYearCustomers(db, path, options(), importSession()); });
  // A refusal becomes an exception that carries at most its first three reasons.
  if (out.kind != CustomerImportOutcome::Kind::Imported)
    throw DbError(u"import refused: "_qs + refusalTexts(out).mid(0, 3).join(u"; "_qs));
  // The floor is as many rows as there are customers, 40 columns wide.
  return {shape.customers, {shape.customers, 40}};
}

Verdict verify(Database& db, const CompanyShape& shape) {
  Verdict v;
  const qint64 customers = db.scalar(u"select count(*) from 客户资料"_qs).toLongLong();
  if (customers != shape.customers) v.failures.append(u"%1 customers, expected %2"_qs.arg(customers).arg(shape.customers));
  // Repeats importRow's rules. With 20 customers, i = 0, 9 and 18 are stopped (3), 17 are in use,
  // and only i = 0 is opened.
  qint64 inUse = 0, stopped = 0, opened = 0;
  for (int i = 0; i < shape.customers; ++i) {
    (i % 9 == 0 ? stopped : inUse) += 1;
    if (i % 20 == 0) ++opened;
  }
  auto items = [&](const QString& name) {
    return db.scalar(u"select count(*) from 欠费明细表 where 交费年度=:y and 费用名称=:n"_qs,
                     {{u"y"_qs, kYear}, {u"n"_qs, name}})
        .toLongLong();
  };
  // Expects one 供暖年费 item for each customer in use, one 停供费 for each stopped customer and one 开户费
  // for each new account.
  if (items(u"供暖年费"_qs) != inUse) v.failures.append(u"heating items: %1, expected %2"_qs.arg(items(u"供暖年费"_qs)).arg(inUse));
  if (items(u"停供费"_qs) != stopped) v.failures.append(u"stop items: %1, expected %2"_qs.arg(items(u"停供费"_qs)).arg(stopped));
  if (items(u"开户费"_qs) != opened) v.failures.append(u"opening items: %1, expected %2"_qs.arg(items(u"开户费"_qs)).arg(opened));
  // The import must leave its staging table empty.
  const qint64 staged = db.scalar(u"select count(*) from 客户导入临时表"_qs).toLongLong();
  if (staged != 0) v.failures.append(u"%1 staged rows left"_qs.arg(staged));
  const qint64 stations = db.scalar(u"select count(*) from 区域"_qs).toLongLong();
  v.summary = u"%1 customers, %2 heating items, %3 stations"_qs.arg(customers).arg(items(u"供暖年费"_qs)).arg(stations);
  return v;
}

}  // namespace

Scenario customerImportScenario() { return {u"import-customers"_qs, run, verify}; }

}  // namespace hc::bench
