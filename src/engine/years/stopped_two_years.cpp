#include "engine/years/charge_year_change.h"
#include "platform/db/database.h"

namespace hc {

ResultTable stoppedInBothYears(Database& db, const QString& year1, const QString& year2) {
  // Counted by distinct year, so a customer archived twice under one label is not taken for two years.
  return db.select(u"select 联系地址 from 历史客户资料 where 当前状态=:当前状态 and 年度 in (:年度1,:年度2) "
                   "group by 联系地址 having count(distinct 年度)>1 order by 联系地址"_qs,
                   {{u"当前状态"_qs, u"停供"_qs}, {u"年度1"_qs, year1}, {u"年度2"_qs, year2}});
}

}  // namespace hc
