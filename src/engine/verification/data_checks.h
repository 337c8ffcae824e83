#pragma once

#include <QString>

#include "platform/db/column_kind.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;

// The read-only checks of data verification that list rows. Each is one statement
// over all customers; none changes data. Throw DbError.

// Payments of `currentYear` whose amount plus discount exceed the fee of their
// customer, each payment by itself and only against its own fee: first the
// 供暖年费 payments against the heating fee of customers in use; only when there
// are none, the 停供费 payments against the stop fee of stopped customers.
struct Overpayments {
  ResultTable rows;
  bool heatingFee = false;  // rows compare with the heating fee
};
Overpayments overpaidPayments(Database& db, const QString& currentYear);

// Every customer row but the newest (largest Id) of its address.
ResultTable duplicateCustomerRows(Database& db);

// Customers whose status does not fit their fee items of `year`: the current
// register when `year` is `currentYear`, else the archive of that year.
enum class StatusItemsCheck {
  NotInUseOwingHeatingFee,  // status other than 使用, with a 供暖年费 item
  InUseOwingOtherFees,      // status 使用, with an item other than 供暖年费
};
ResultTable statusAgainstItems(Database& db, StatusItemsCheck check, const QString& year,
                               const QString& currentYear);

// Customers of `district` in use and flagged as not owing that have no payment at all.
ResultTable paidFlagWithoutPayments(Database& db, const QString& district);

// Payments whose district differs from their customer's; the payment's area and
// district are 交费供热面积 and 交费小区名称.
ResultTable districtMismatches(Database& db);

// Addresses of fee items of `year` that belong to no current customer.
ResultTable orphanFeeItems(Database& db, const QString& year);

// Customer rows whose 已缴费用 differs from the sum of 交费金额 of the payment
// rows of their year (reversals included): the current register against the
// payments of `currentYear` (skipped when no year is current), every archived
// row of another year against the payments of its 年度. Columns 年度, 联系地址,
// 客户姓名, 已缴费用, 收费明细合计; ordered by year and address.
ResultTable paidTotalMismatches(Database& db, const QString& currentYear);

// The kind of a column these checks return (their renamed columns included).
ColumnKind checkColumnKind(const QString& column);

// Writes a check's rows to an .xlsx workbook (sheet "客户资料"): column names in
// row 1, amounts with two decimals, everything else as it is. Throws WorkbookError.
void writeCheckWorkbook(const QString& path, const ResultTable& rows);

}  // namespace hc
