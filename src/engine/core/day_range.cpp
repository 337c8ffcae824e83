/*
 * Checks a day range, giving a Chinese refusal text, or nullopt when usable.
 */
#include "engine/core/day_range.h"

namespace hc {

std::optional<QString> dayRangeRefusal(const DayRange& range) {
  if (!range.from.isValid() || !range.to.isValid()) return u"请选择起止日期"_qs;
  if (range.to < range.from) return u"结束日期不能早于开始日期"_qs;
  return std::nullopt;
}

}  // namespace hc
