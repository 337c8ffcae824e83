/*
 * Inserts rows into the run log 运行日志 and reads them back. Every writer ends in writeRunLogAt,
 * which stamps the time as ISO text; runLogRows filters and sorts on that text, so text order must
 * match time order.
 */
#include "engine/core/run_log.h"

#include <QDateTime>

#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {

void writeRunLog(Database& db, const QString& user, const QString& xingwei, const QString& beizhu) {
  writeRunLogAt(db, user, xingwei, beizhu, QDateTime::currentDateTime());
}

void writeRunLogAt(Database& db, const QString& user, const QString& xingwei, const QString& beizhu,
                   const QDateTime& at) {
  QVariantMap p{{u"用户名"_qs, user}, {u"行为"_qs, xingwei}, {u"操作时间"_qs, isoDateTime(at)}};
  // An empty 备注 is left out of the insert entirely rather than written as empty text.
  if (beizhu.isEmpty()) {
    db.exec(u"insert into 运行日志 (用户名,行为,操作时间) values (:用户名,:行为,:操作时间)"_qs, p);
  } else {
    p.insert(u"备注"_qs, beizhu);
    db.exec(u"insert into 运行日志 (用户名,行为,操作时间,备注) values (:用户名,:行为,:操作时间,:备注)"_qs, p);
  }
}

void xie_rizhi(Database& db, const QString& xingwei, const QString& beizhu) {
  writeRunLog(db, session().yonghuming, xingwei, beizhu);
}

ResultTable runLogRows(Database& db, std::optional<QDate> from, std::optional<QDate> to) {
  QString sql = u"select 用户名,行为,操作时间,备注 from 运行日志 where 1=1"_qs;
  QVariantMap p;
  // Only both ends together filter; a single bound is ignored and the whole log is returned.
  if (from && to) {
    // 操作时间 is text "yyyy-mm-dd hh:mm:ss": up to the next day's date covers the whole last day.
    sql += u" and 操作时间 between :sj1 and :sj2"_qs;
    p.insert(u"sj1"_qs, isoDate(*from));
    p.insert(u"sj2"_qs, isoDate(to->addDays(1)));
  }
  sql += u" order by 操作时间"_qs;
  return db.select(sql, p);
}

}  // namespace hc
