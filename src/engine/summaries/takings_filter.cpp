/*
 * Builds the where-clause for payment summaries starting from 1=1, so each optional condition
 * appends with "and"; dates bind as ISO text, and between includes both ends.
 */
#include "engine/summaries/takings_filter.h"

#include "platform/db/iso_date.h"

namespace hc {

QString takingsCondition(const std::optional<DayRange>& days, const std::optional<QString>& district,
                         QVariantMap& params) {
  QString where = u" where 1=1"_qs;
  if (days) {
    where += u" and 交费日期 between :sj1 and :sj2"_qs;
    params.insert(u"sj1"_qs, isoDate(days->from));
    params.insert(u"sj2"_qs, isoDate(days->to));
  }
  if (district) {
    where += u" and 小区名称=:小区名称"_qs;
    params.insert(u"小区名称"_qs, *district);
  }
  return where;
}

}  // namespace hc
