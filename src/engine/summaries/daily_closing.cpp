/*
 * Closes a day's takings by inserting its 每日结账记录 row under the payment lock, after checking the
 * charging right and that the day has no row yet.
 */
#include "engine/summaries/daily_closing.h"

#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/locked_write.h"

namespace hc {

DayClosing closeDay(Database& db, const QDate& day) {
  const QVariantMap params{{u"结账日期"_qs, isoDate(day)}};
  try {
    std::optional<QString> noRight;
    const QString refusal = writeUnderLock(db, LockKey::Payment, [&]() -> QString {
      // Closing stops the counter's takings for the day: it needs the charging right.
      noRight = storedRightRefusal(db, session().yonghuming, 2, 1);
      if (noRight) return *noRight;
      if (db.scalar(u"select count(*) from 每日结账记录 where 结账日期=:结账日期"_qs, params).toLongLong() > 0)
        return isoDate(day) + u"已经结过账了，不需要重复结账"_qs;
      db.exec(u"insert into 每日结账记录 (结账日期) values (:结账日期)"_qs, params);
      return {};
    });
    if (noRight) return {DayClosing::Kind::Failed, *noRight};
    if (refusal.isEmpty()) return {DayClosing::Kind::Closed, {}};
    return {DayClosing::Kind::AlreadyClosed, refusal};
  } catch (const DbError& e) {
    return {DayClosing::Kind::Failed, u"结账失败,错误提示："_qs + e.message()};
  }
}

}  // namespace hc
