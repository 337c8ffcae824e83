#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

// One row of 客户类型: the prices its customers are charged by.
struct CustomerType {
  QString name;            // 客户类型
  Money heatingStandard;   // 热费标准, per unit of heating area
  Money openingFeePrice;   // 开户费单价, per unit of heating area
  Money propertyFeePrice;  // 物业费标准, per unit of heating area
};

// A type as typed into a window or read from a workbook: texts not yet checked.
struct CustomerTypeInput {
  QString name;
  QString heatingStandard;
  QString openingFeePrice;   // empty means 0
  QString propertyFeePrice;  // empty means 0
};

// The grid rows: 客户类型, 热费标准, 开户费单价, 物业费标准, by name.
ResultTable customerTypeTable(Database& db);
QList<CustomerType> customerTypes(Database& db);
std::optional<CustomerType> findCustomerType(Database& db, const QString& name);

// The refusal of deleting or repricing a type while a current charge year
// exists (its fee items were made from these prices); empty when allowed.
// The session's year, read at log-in, serves a window's early check; the
// database's own year, read inside the write under the customer-rows lock, is
// what the writes go by.
QString priceChangeRefusal(const Session& session);
QString priceChangeRefusal(Database& db);

// Each returns the message that refuses the change and writes nothing, or an
// empty text once the change is committed. The writes run in one transaction
// that first takes the customer-rows lock, retried a few times when another
// workstation's lock made them fail.

// Adds a type and brings the customers that already carry its name in line
// with its prices (as a change would).
QString addCustomerType(Database& db, const CustomerTypeInput& input, const Session& session);

// Gives the type `oldName` the input's name and prices in one transaction: its
// customers get the new standard and their amounts recomputed by the session's
// rounding mode and fee ratios, then the new name; the discount settings of the
// type follow the rename.
QString changeCustomerType(Database& db, const QString& oldName, const CustomerTypeInput& input,
                           const Session& session);

// Why `name` may not be deleted now (the database has a current charge year); empty when it may.
QString customerTypeDeleteRefusal(Database& db, const QString& name, const Session& session);
// Checks again and deletes; `deleted` tells whether a row went.
QString deleteCustomerType(Database& db, const QString& name, const Session& session, bool* deleted = nullptr);

}  // namespace hc
