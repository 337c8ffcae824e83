#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "engine/core/day_range.h"

namespace hc {

// The payments the daily summaries read: " where ..." over 交费明细表 for an
// optional day range and an optional district (by name), its parameters added
// to `params`.
QString takingsCondition(const std::optional<DayRange>& days, const std::optional<QString>& district,
                         QVariantMap& params);

}  // namespace hc
