#include "engine/charging/takings_rules.h"

#include <QLocale>

#include "engine/charging/charging_desk.h"
#include "platform/db/database.h"

namespace hc {

std::optional<QString> closedDayRefusal(Database& db, const QDate& day) {
  if (!isTakingsClosed(db, day)) return std::nullopt;
  return QLocale().toString(day, QLocale::ShortFormat) + u"已经结账完毕，不能收费了"_qs;
}

qint64 nextSerialNumber(Database& db) {
  return db.scalar(u"select coalesce(max(流水号2),0) from 交费明细表"_qs).toLongLong() + 1;
}

QString serialTextExpression(const QString& number) {
  return u"case when %1>=1000000 then cast(%1 as varchar(20)) else substr(cast(10000000+%1 as varchar(20)),2) end"_qs.arg(
      number);
}

}  // namespace hc
