#pragma once

#include <QString>

#include "platform/db/result_table.h"

namespace hc {

class Database;

// The staged discount import (优惠信息导入). A workbook of discounts and
// reductions is read into 优惠减免临时表 under the operator's name; applying
// lowers the current year's heating-fee items and marks the staged rows in the
// same transaction, so no row is applied twice.

// The workbook: A 客户姓名, B 优惠比例, C 优惠金额, D 减免金额, E 联系地址,
// headings in row 1, rows from row 2 up to the first empty address.
struct DiscountStaging {
  QString refusal;  // names the workbook row that may not be staged; then nothing is
  int staged = 0;
};

// Stages every row or none: each row is checked first (amounts empty or money
// of at least 0, a ratio from 0 to 1, no address twice in the file nor already
// waiting in the operator's staged rows). Refused without a current year.
// Throws WorkbookError when the file cannot be read, DbError when the database fails.
DiscountStaging stageDiscountWorkbook(Database& db, const QString& path, const QString& operatorName,
                                      const QString& currentYear);

// The operator's staged rows in workbook order: EXCEL编号, 客户姓名, 优惠比例,
// 优惠金额, 减免金额, 减免年度, 联系地址, 已生成 (1 once applied); the column
// EXCEL编号 keeps its case on PostgreSQL too.
ResultTable stagedDiscounts(Database& db, const QString& operatorName);

// 清空临时表: removes the operator's staged rows.
void clearStagedDiscounts(Database& db, const QString& operatorName);

struct DiscountApplication {
  enum class Kind {
    Applied,           // committed
    UnknownAddresses,  // `unknown` lists the rows; nothing written
    Refused,           // `message` says why; nothing written
  };
  Kind kind = Kind::Refused;
  QString message;
  ResultTable unknown;  // the staged rows whose address is no current customer
  int applied = 0;      // staged rows whose customer had a heating-fee item of the year
  int skipped = 0;      // staged rows without one
};

// 开始从临时表生成正式收费记录: the operator's rows not yet applied, all at
// once in one transaction under the payment lock. Refused while any of them
// names an unknown address, belongs to another year than the current one, or
// shares its address with another. Each customer's heating-fee item
// (供暖年费) of the current year takes the staged ratio, discount and
// reduction, and its arrears fall by what the discount and reduction add to
// those it already had; an item left owing nothing is removed. The customer
// row takes the staged ratio, discount and reduction, and owes (是否欠费 "是")
// exactly while an item of the year remains open. A run-log row "优惠导入" is
// written and the rows are marked applied. Throws DbError, everything rolled
// back, when the database fails.
DiscountApplication applyStagedDiscounts(Database& db, const QString& operatorName, const QString& currentYear);

}  // namespace hc
