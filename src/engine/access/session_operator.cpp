/*
 * Refreshes a logged-in session from its 登陆 row: when the operator is found, it copies the scope
 * and the nine right strings; when the operator is missing, it clears the name and fills every
 * column with zeros.
 */
#include "engine/access/session_operator.h"

#include "engine/access/operators.h"
#include "engine/access/rights.h"
#include "engine/core/session.h"

namespace hc {

bool reloadSessionOperator(Database& db, Session& s) {
  // An empty name is never looked up and is treated as a missing operator.
  const std::optional<OperatorRow> row = s.yonghuming.isEmpty() ? std::nullopt : findOperator(db, s.yonghuming);
  if (!row) {
    s.yonghuming.clear();
    for (int column = 1; column <= 9; ++column) setRightText(s, column, QString(20, u'0'));
    return false;
  }
  // An empty scope is the one log-in reads as every area.
  s.quanxian = row->scope.isEmpty() ? u"总部"_qs : row->scope;
  for (int column = 1; column <= 9; ++column) setRightText(s, column, row->rights.value(column - 1));
  return true;
}

}  // namespace hc
