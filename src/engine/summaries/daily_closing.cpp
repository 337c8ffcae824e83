#include "engine/summaries/daily_closing.h"

#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/locked_write.h"

namespace hc {

DayClosing closeDay(Database& db, const QDate& day) {
  const QVariantMap params{{u"结账日期"_qs, isoDate(day)}};
  try {
    const QString refusal = writeUnderLock(db, LockKey::Payment, [&]() -> QString {
      if (db.scalar(u"select count(*) from 每日结账记录 where 结账日期=:结账日期"_qs, params).toLongLong() > 0)
        return isoDate(day) + u"已经结过账了，不需要重复结账"_qs;
      db.exec(u"insert into 每日结账记录 (结账日期) values (:结账日期)"_qs, params);
      return {};
    });
    if (refusal.isEmpty()) return {DayClosing::Kind::Closed, {}};
    return {DayClosing::Kind::AlreadyClosed, refusal};
  } catch (const DbError& e) {
    return {DayClosing::Kind::Failed, u"结账失败,错误提示："_qs + e.message()};
  }
}

}  // namespace hc
