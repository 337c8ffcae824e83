#include "engine/summaries/daily_summary.h"

#include <QVariantMap>

#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {

ResultTable dailyTakings(Database& db, const std::optional<DayRange>& days, const std::optional<QString>& district) {
  QString sql = u"select 交费日期, CAST(sum(交费金额) AS BIGINT) as 交费金额 from 交费明细表 where 1=1"_qs;
  QVariantMap params;
  if (days) {
    sql += u" and 交费日期 between :sj1 and :sj2"_qs;
    params.insert(u"sj1"_qs, isoDate(days->from));
    params.insert(u"sj2"_qs, isoDate(days->to));
  }
  if (district) {
    sql += u" and 小区名称=:小区名称"_qs;
    params.insert(u"小区名称"_qs, *district);
  }
  return db.select(sql + u" group by 交费日期 order by 交费日期"_qs, params);
}

}  // namespace hc
