/*
 * Checks rights against 登陆 as it is stored now, not against the session's copy, and builds the
 * refusal message that names the denied function.
 */
#include "engine/access/stored_rights.h"

#include "engine/access/rights.h"
#include "platform/db/database.h"

namespace hc {

bool storedRightGranted(Database& db, const QString& operatorName, int column, int position) {
  // Only columns 1..9 exist as right1…right9; any other column is refused before its number is put
  // into the SQL.
  if (column < 1 || column > 9) return false;
  const ResultTable t = db.select(u"select right%1 from 登陆 where 用户=:用户"_qs.arg(column), {{u"用户"_qs, operatorName}});
  if (t.rows.isEmpty()) return false;
  return grants(t.rows[0][0].toString(), position);
}

QString rightFunctionName(int column, int position) {
  for (const RightCategory& c : rightCategories())
    if (c.column == column) return c.functions.value(position - 1);
  return {};
}

std::optional<QString> storedRightRefusal(Database& db, const QString& operatorName, int column, int position) {
  if (storedRightGranted(db, operatorName, column, position)) return std::nullopt;
  // Two arguments in one call: a name holding "%1" is never read as a placeholder.
  return u"操作员 %1 没有“%2”的权限"_qs.arg(operatorName, rightFunctionName(column, position));
}

}  // namespace hc
