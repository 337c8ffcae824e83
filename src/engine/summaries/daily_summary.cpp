/*
 * Sums 交费明细表 payments per 交费日期 in date order; takingsCondition supplies both the filter text and
 * its parameters.
 */
#include "engine/summaries/daily_summary.h"

#include <QVariantMap>

#include "engine/summaries/takings_filter.h"
#include "platform/db/database.h"

namespace hc {

ResultTable dailyTakings(Database& db, const std::optional<DayRange>& days, const std::optional<QString>& district) {
  QVariantMap params;
  const QString sql = u"select 交费日期, CAST(sum(交费金额) AS BIGINT) as 交费金额 from 交费明细表"_qs +
                      takingsCondition(days, district, params);
  return db.select(sql + u" group by 交费日期 order by 交费日期"_qs, params);
}

}  // namespace hc
