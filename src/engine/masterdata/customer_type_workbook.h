#pragma once

#include <QString>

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

// Reads rows from row 2 up to the first empty 编号; D and E may be left empty
// (0). All rows or none: every row is checked first (a name, valid prices, no
// name twice in the file or already in the table), then one transaction adds
// them as addCustomerType does. Throws WorkbookError when the file cannot be read.
CustomerTypeImport importCustomerTypes(Database& db, const QString& path, const Session& session);

}  // namespace hc
