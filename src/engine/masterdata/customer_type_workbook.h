#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "engine/masterdata/customer_types.h"

namespace hc {

class Database;
struct Session;

// The customer-type exchange workbook: A 编号, B 客户类型, C 热费标准,
// D 开户费单价, E 物业费标准, headings in row 1, one type per row from row 2.
// An exported workbook imports back as it is.

// Writes every type, by name. Throws WorkbookError when the file cannot be written.
void writeCustomerTypeWorkbook(Database& db, const QString& path);

struct CustomerTypeImport {
  QString refusal;  // names the workbook row that may not be imported; then nothing is written
  int imported = 0;
};

// A type read from the workbook with the sheet row it came from.
struct CustomerTypeWorkbookRow {
  int sheetRow = 0;
  CustomerType type;
};

// What a workbook would import, read and checked but not yet written.
struct CustomerTypeImportPlan {
  QString refusal;  // names the first row that may not be imported; then nothing may be
  QList<CustomerTypeWorkbookRow> rows;
  // The rows whose prices were rounded to four decimals, one line each
  // ("第3行 商业：热费标准 35.123456789 → 35.1235"), for the clerk to confirm.
  QStringList roundedRows;
};

// Reads rows from row 2 up to the first empty 编号; D and E may be left empty
// (0). Every row is checked: a name, valid prices (more than four decimals are
// rounded half away from zero), no name twice in the file. Throws WorkbookError
// when the file cannot be read.
CustomerTypeImportPlan readCustomerTypeWorkbook(const QString& path);

// Writes a plan without a refusal, all rows or none: one transaction refuses
// the whole plan when a name is already in the table, else adds the rows as
// addCustomerType does.
CustomerTypeImport importCustomerTypes(Database& db, const CustomerTypeImportPlan& plan, const Session& session);

// Reads and writes in one go (no confirmation of rounded prices).
CustomerTypeImport importCustomerTypes(Database& db, const QString& path, const Session& session);

}  // namespace hc
