/*
 * Refuses a range with an invalid end, then one ending before its start; otherwise nullopt.
 */
#include "engine/summaries/day_range.h"

namespace hc {

std::optional<QString> dayRangeRefusal(const DayRange& range) {
  if (!range.from.isValid() || !range.to.isValid()) return u"请选择正确的收费日期"_qs;
  if (range.to < range.from) return u"结束日期不能早于开始日期，请重新选择收费时间"_qs;
  return std::nullopt;
}

}  // namespace hc
