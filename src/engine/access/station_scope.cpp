/*
 * Turns an operator's station scope into an SQL fragment, with its bound value, that callers
 * append to customer queries.
 */
#include "engine/access/station_scope.h"

namespace hc {

bool coversEveryStation(const QString& scope) { return scope.isEmpty() || scope == u"总部"_qs; }

QString stationScopeCondition(const QString& column, const QString& scope, QVariantMap& params) {
  if (coversEveryStation(scope)) return {};
  params.insert(u"权限范围"_qs, scope);
  return u" and %1=:权限范围 and exists (select 1 from 区域 where 区域=:权限范围)"_qs.arg(column);
}

}  // namespace hc
