#pragma once

#include <QString>
#include <QStringList>

#include "engine/masterdata/customer_types.h"

namespace hc {

class Database;
struct Session;

// The pieces that adding, changing and importing customer types share.

// Where prices come from: a clerk types them exactly; a workbook cell may carry
// more decimals than money keeps.
enum class PriceSource { Typed, Workbook };

// 客户类型设置 (right1 position 3) guards every write of the types.
constexpr int kCustomerTypeRightColumn = 1;
constexpr int kCustomerTypeRightPosition = 3;
// The refusal of an operator whom 登陆 no longer grants it, empty when granted;
// asked inside the write's transaction.
QString customerTypeRightRefusal(Database& db, const Session& session);

// The input with its name trimmed and its prices read, or the message refusing
// it: the heating standard is required, the other two default to 0, and no
// price may be negative. A typed price may not hold more than four decimals; a
// workbook's is rounded half away from zero to four, and listed in `rounded`
// ("热费标准 35.123456789 → 35.1235").
struct CheckedCustomerType {
  QString refusal;
  CustomerType type;
  QStringList rounded;
};
CheckedCustomerType checkCustomerTypePrices(const CustomerTypeInput& input,
                                            PriceSource source = PriceSource::Typed);

bool customerTypeExists(Database& db, const QString& name);
// The refusal of a second type of the same name.
QString duplicateCustomerTypeMessage(const QString& name);

void insertCustomerType(Database& db, const CustomerType& type);
// Writes the type's name and prices over the row of `currentName`.
void updateCustomerTypeRow(Database& db, const QString& currentName, const CustomerType& type);

// Gives the customers of `currentName` the type's standard and prices and
// recomputes their amounts by the session's mode and ratios, all in one
// statement that also renames them to type.name.
void repriceCustomersOfType(Database& db, const QString& currentName, const CustomerType& type,
                            const Session& session);

}  // namespace hc
