#pragma once

#include <QString>
#include <QVariantMap>

namespace hc {

// An operator's station scope (权限 of 登陆, Session::quanxian): one station's
// name, or "总部" (empty reads the same) for every station.
bool coversEveryStation(const QString& scope);

// " and <column>=:权限范围 and …" restricting customer rows to the scope's
// station, with the value added to `params`; empty for every station. A scope
// naming a station that 区域 no longer holds (removed in 区域设置) matches no
// row at all: the customers still carrying its name are shown to nobody
// limited to it until the station is set up again.
QString stationScopeCondition(const QString& column, const QString& scope, QVariantMap& params);

}  // namespace hc
