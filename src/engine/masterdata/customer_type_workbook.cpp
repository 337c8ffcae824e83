/*
 * Exports the customer types to a five-column workbook and imports them back in two steps.
 * readCustomerTypeWorkbook checks every row without the database and yields a plan.
 * importCustomerTypes then writes that plan under the customer-rows lock. A plan with a refusal is
 * never written. A name already in the table refuses the whole plan before any insert, so the
 * import is all or none. The path overload runs both steps without a pause for confirming rounded
 * prices.
 */
#include "engine/masterdata/customer_type_workbook.h"

#include <QSet>

#include "engine/masterdata/customer_type_writes.h"
#include "engine/masterdata/customer_types.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"

namespace hc {
namespace {

// Columns A–E are read; 编号 in column A is neither checked nor stored, only B–E feed the type.
constexpr int kColumnCount = 5;

QList<WorkbookColumn> exchangeColumns() {
  return {{u"编号"_qs, WorkbookCellKind::Number, 8},
          {u"客户类型"_qs, WorkbookCellKind::Text, 20},
          {u"热费标准"_qs, WorkbookCellKind::Money, 12},
          {u"开户费单价"_qs, WorkbookCellKind::Money, 12},
          {u"物业费标准"_qs, WorkbookCellKind::Money, 12}};
}

QString rowRefusal(int sheetRow, const QString& why) {
  return u"第%1行：%2。没有导入任何数据。"_qs.arg(sheetRow).arg(why);
}

CustomerTypeImportPlan refusedPlan(int sheetRow, const QString& why) {
  CustomerTypeImportPlan plan;
  plan.refusal = rowRefusal(sheetRow, why);
  return plan;
}

}  // namespace

void writeCustomerTypeWorkbook(Database& db, const QString& path) {
  WorkbookWriter writer(path, exchangeColumns(), u"收费标准"_qs);
  // 编号 is not stored; it is renumbered from 1 in the name order of customerTypes.
  int number = 0;
  for (const CustomerType& t : customerTypes(db))
    writer.addRow({++number, t.name, t.heatingStandard.raw(), t.openingFeePrice.raw(), t.propertyFeePrice.raw()});
  writer.save();
}

CustomerTypeImportPlan readCustomerTypeWorkbook(const QString& path) {
  const QList<QStringList> cells = WorkbookReader::readRows(path, 0, kColumnCount);
  CustomerTypeImportPlan plan;
  QSet<QString> names;
  for (int i = 0; i < cells.size(); ++i) {
    const QStringList& c = cells[i];
    // Row 1 holds the headings, so cells[0] is sheet row 2.
    const int sheetRow = i + 2;
    // Workbook source, so extra decimals are rounded and noted instead of refused.
    const CheckedCustomerType checked = checkCustomerTypePrices({c[1], c[2], c[3], c[4]}, PriceSource::Workbook);
    // The name is tested before the price refusal, so a nameless row with bad prices reports the
    // missing name. Any refusal returns a fresh plan and drops the rows already checked.
    if (checked.type.name.isEmpty()) return refusedPlan(sheetRow, u"客户类型为空"_qs);
    if (!checked.refusal.isEmpty()) return refusedPlan(sheetRow, checked.refusal);
    // Names are compared after trimming, so "商业" and " 商业 " are the same name twice.
    if (names.contains(checked.type.name))
      return refusedPlan(sheetRow, u"客户类型“%1”在文件中重复出现"_qs.arg(checked.type.name));
    names.insert(checked.type.name);
    plan.rows.append({sheetRow, checked.type});
    // A row with rounded prices is still imported; the note only asks for confirmation.
    if (!checked.rounded.isEmpty())
      plan.roundedRows.append(u"第%1行 %2：%3"_qs.arg(sheetRow).arg(checked.type.name, checked.rounded.join(u"，"_qs)));
  }
  return plan;
}

CustomerTypeImport importCustomerTypes(Database& db, const CustomerTypeImportPlan& plan, const Session& session) {
  // A refused plan never takes the lock and reports 0 imported.
  if (!plan.refusal.isEmpty()) return {plan.refusal, 0};
  const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    if (QString noRight = customerTypeRightRefusal(db, session); !noRight.isEmpty()) return noRight;
    // Every name is checked before the first insert, so a clash in the last row still writes
    // nothing.
    for (const CustomerTypeWorkbookRow& row : plan.rows)
      if (customerTypeExists(db, row.type.name))
        return rowRefusal(row.sheetRow, duplicateCustomerTypeMessage(row.type.name));
    for (const CustomerTypeWorkbookRow& row : plan.rows) {
      insertCustomerType(db, row.type);
      // Like addCustomerType, each new type reprices the customers who already name it.
      repriceCustomersOfType(db, row.type.name, row.type, session);
    }
    return {};
  });
  if (!refusal.isEmpty()) return {refusal, 0};
  return {{}, int(plan.rows.size())};
}

CustomerTypeImport importCustomerTypes(Database& db, const QString& path, const Session& session) {
  return importCustomerTypes(db, readCustomerTypeWorkbook(path), session);
}

}  // namespace hc
