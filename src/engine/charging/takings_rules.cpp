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

}  // namespace hc
