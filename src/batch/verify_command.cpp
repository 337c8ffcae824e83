/*
 * Runs every data check of the verification window as one batch command, after the maintenance
 * password is accepted and a current year is set. checks() builds a list of captioned checks, each
 * a function from the database and year to a ResultTable. runVerify runs them in list order,
 * reporting progress before each one. It then either collects each table as JSON or prints a count
 * line and one line per row, with cellText formatting money columns in both cases. It counts the
 * checks that found rows and the rows in total, and returns done only when no check found
 * anything, refused otherwise.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <functional>

#include "batch/batch_run.h"
#include "engine/admin/maintenance_password.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "engine/verification/balance_check.h"
#include "engine/verification/data_checks.h"

namespace hc::batch {
namespace {

// Gives an address list the same table shape as the other checks: one column headed 联系地址, one row
// per address, in list order.
ResultTable addressTable(const QStringList& addresses) {
  ResultTable t;
  t.columns = {u"联系地址"_qs};
  for (const QString& a : addresses) t.rows.append({a});
  return t;
}

// Checks that look at every year ignore the year argument.
struct Check {
  QString name;  // the caption of its button in the verification window
  std::function<ResultTable(Database&, const QString& year)> run;
};

// Every check of the verification window, over the whole company and the
// current year; the district check runs for each district in turn.
QList<Check> checks() {
  return {
      {u"查找费用金额<>收费+欠费+优惠+减免的客户"_qs,
       [](Database& db, const QString& y) {
         // The balance check is handed every address in 客户资料, not only those of one district.
         QStringList all;
         for (const QVariantList& r : db.select(u"select 联系地址 from 客户资料"_qs).rows) all.append(r.value(0).toString());
         return addressTable(unbalancedListedCustomers(db, y, all));
       }},
      {u"查找收费明细里交费+优惠>费用金额的数据"_qs, [](Database& db, const QString& y) { return overpaidPayments(db, y).rows; }},
      {u"查找重复的联系地址"_qs, [](Database& db, const QString&) { return duplicateCustomerRows(db); }},
      {u"状态不是使用，却欠供暖费的用户"_qs,
       [](Database& db, const QString& y) {
         return statusAgainstItems(db, StatusItemsCheck::NotInUseOwingHeatingFee, y, y);
       }},
      {u"状态是使用，却欠非供暖费的用户"_qs,
       [](Database& db, const QString& y) { return statusAgainstItems(db, StatusItemsCheck::InUseOwingOtherFees, y, y); }},
      {u"使用状态未欠费的客户资料和收费明细不等的记录"_qs,
       [](Database& db, const QString&) {
         ResultTable all;
         // Runs the district check once for each district that districtChoices yields for the
         // session's quanxian and appends all their rows.
         for (const QString& district : districtChoices(db, session().quanxian)) {
           ResultTable found = paidFlagWithoutPayments(db, district);
           // Columns come from the first district's result; with no districts the table has
           // neither columns nor rows.
           if (all.columns.isEmpty()) all.columns = found.columns;
           all.rows += found.rows;
         }
         return all;
       }},
      {u"查询客户表和收费表地址相同而小区不同的记录"_qs, [](Database& db, const QString&) { return districtMismatches(db); }},
      {u"查找欠费表里联系地址错误的记录"_qs, [](Database& db, const QString& y) { return orphanFeeItems(db, y); }},
      {u"查找已缴费用与收费明细不符的客户"_qs, [](Database& db, const QString& y) { return paidTotalMismatches(db, y); }},
  };
}

// Money columns, as checkColumnKind names them, hold raw integers and are shown through Money;
// NULL becomes empty text whatever the column.
QString cellText(const QVariant& v, const QString& column) {
  if (v.isNull()) return {};
  if (checkColumnKind(column) == ColumnKind::Money) return Money::fromRaw(v.toLongLong()).toString();
  return v.toString();
}

QJsonArray rowsAsJson(const ResultTable& t) {
  QJsonArray rows;
  for (const QVariantList& r : t.rows) {
    QJsonObject row;
    // Each row becomes an object keyed by column caption; a row shorter than its columns yields a
    // null QVariant and so empty text, and a repeated caption keeps only its last cell.
    for (int i = 0; i < t.columns.size(); ++i) row.insert(t.columns[i], cellText(r.value(i), t.columns[i]));
    rows.append(row);
  }
  return rows;
}

}  // namespace

// 数据验证: behind the maintenance password, as the window is.
CommandResult runVerify(BatchContext& c) {
  QString password;
  // Without a password the command stops with a usage error before the database is opened.
  if (!readSecret(c.console, "HEATCHARGE_MAINTENANCE_PASSWORD", u"维护密码："_qs, &password))
    return errorOf(kUsage, u"没有维护密码：请设置环境变量 HEATCHARGE_MAINTENANCE_PASSWORD，或在终端上运行"_qs);
  Database& db = c.data.main();
  if (!verifyMaintenancePassword(db, password)) return errorOf(kRefused, u"维护密码错误"_qs);
  // A default password only warns; the checks still run.
  if (maintenancePasswordIsDefault(db))
    c.console.error(u"注意：维护密码仍是程序的默认密码，请管理员在“系统设置”中修改"_qs);
  const QString year = session().dangqian_niandu;
  // With no current year set, no check runs.
  if (year.isEmpty()) return errorOf(kRefused, u"您还未进行当前年度设置！！"_qs);

  const QList<Check> all = checks();
  QJsonArray results;
  int findings = 0, failing = 0;
  for (int i = 0; i < all.size(); ++i) {
    c.console.progress(u"正在验证"_qs, i, all.size());
    const ResultTable found = all[i].run(db, year);
    // findings sums rows over all checks, failing counts checks with at least one row: results of
    // 2, 0 and 5 rows give findings 7 and failing 2.
    findings += found.rowCount();
    if (found.rowCount() > 0) ++failing;
    if (c.args.json) {
      results.append(QJsonObject{{u"check"_qs, all[i].name}, {u"count"_qs, found.rowCount()},
                                 {u"columns"_qs, QJsonArray::fromStringList(found.columns)},
                                 {u"rows"_qs, rowsAsJson(found)}});
      // In JSON mode nothing is printed per check; everything goes out in one object after the
      // loop.
      continue;
    }
    c.console.summary(u"%1：%2条"_qs.arg(all[i].name, QString::number(found.rowCount())));
    for (const QVariantList& r : found.rows) {
      QStringList cells;
      for (int k = 0; k < found.columns.size(); ++k) cells.append(cellText(r.value(k), found.columns[k]));
      c.console.summary(u"  "_qs + cells.join(u"  "_qs));
    }
  }
  const QString checks = QString::number(all.size());
  const QString line = failing == 0 ? u"数据验证完毕：%1年度，%2项检查均未发现问题"_qs.arg(year, checks)
                                    : u"数据验证完毕：%1年度，%2项检查中%3项发现问题，共%4条"_qs.arg(
                                          year, checks, QString::number(failing), QString::number(findings));
  if (c.args.json)
    c.console.json(QJsonObject{{u"year"_qs, year}, {u"findings"_qs, findings}, {u"checks"_qs, results},
                               {u"summary"_qs, line}});
  // Any finding makes the command end as refused, even though every check ran.
  return summaryOf(failing == 0 ? kDone : kRefused, line);
}

}  // namespace hc::batch
