/*
 * Keeps the message queue in fasongneirong: queueMessages inserts one row per number line, a
 * sender takes rows through claimNextDueMessage and writes their result with recordOutcome, and
 * markUnansweredClaims closes claims whose result never came. The due test, the claim guard and
 * the stale test all share kUnanswered, and the first two also share kUnclaimed, so a row leaves
 * the due set as soon as a claim or a result lands on it. The clerk's writes check the SMS right
 * inside their transaction before they change anything.
 */
#include "engine/sms/sms_queue.h"

#include <QDateTime>

#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_numbers.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

// Rows nobody has claimed and no result is recorded on (rows answered before
// claims were kept have their result in zt or fasongwanbi).
const QString kUnanswered = u"(zt is null or zt='')"_qs;
// fasongwanbi=0 is part of the test, so a finished row stays out even when its zt is empty.
const QString kUnclaimed = u"认领时间 is null and fasongwanbi=0 and "_qs + kUnanswered;

// Candidates read per look; another sender may claim some of them first.
constexpr int kCandidates = 8;

}  // namespace

QString smsNow() { return isoDateTime(QDateTime::currentDateTime()); }

std::optional<QueuedMessage> claimNextDueMessage(Database& db, const QString& claimant, const QString& now) {
  for (;;) {
    // Reads at most kCandidates due rows, oldest zdid first; fssj is compared as text, which
    // orders correctly because both sides use the same "yyyy-mm-dd hh:mm:ss" form, e.g.
    // '2017-01-05 08:30:00' <= '2017-01-05 09:00:00'.
    const ResultTable due = db.select(u"select zdid, shouji, neirong from fasongneirong where "_qs + kUnclaimed +
                                          u" and (fssj is null or fssj='' or fssj<=:现在) order by zdid limit %1"_qs
                                              .arg(kCandidates),
                                      {{u"现在"_qs, now}});
    // The loop ends only with a claim or with no due row left: when every candidate read was
    // claimed by others first, the outer loop reads again.
    if (due.rows.isEmpty()) return std::nullopt;
    for (const QVariantList& row : due.rows) {
      const qint64 zdid = row.value(0).toLongLong();
      // The guard repeats the due test: only one sender's update can find it unclaimed.
      const int claimed = db.exec(u"update fasongneirong set 认领人=:认领人, 认领时间=:现在 where zdid=:zdid and "_qs +
                                      kUnclaimed,
                                  {{u"认领人"_qs, claimant}, {u"现在"_qs, now}, {u"zdid"_qs, zdid}});
      // A count of 1 means this update won the row; 0 means another sender claimed it between the
      // read and the update, so the next candidate is tried.
      if (claimed == 1) return QueuedMessage{zdid, row.value(1).toString(), row.value(2).toString()};
    }
  }
}

void recordOutcome(Database& db, qint64 zdid, const QString& claimant, const SendOutcome& outcome,
                   const QString& now) {
  // The 认领人 guard makes this write nothing unless the row is still claimed by this claimant;
  // fasongwanbi can only rise to 1 here, never fall back to 0.
  db.exec(u"update fasongneirong set zt=:zt, fssj=:现在, fasongwanbi=case when :完毕=1 then 1 else fasongwanbi end "
          "where zdid=:zdid and 认领人=:认领人"_qs,
          {{u"zt"_qs, outcome.zt},
           {u"现在"_qs, now},
           {u"完毕"_qs, outcome.finished ? 1 : 0},
           {u"zdid"_qs, zdid},
           {u"认领人"_qs, claimant}});
}

int markUnansweredClaims(Database& db, const QString& claimedBefore, const QString& now) {
  // Rows never claimed have a null 认领时间, so the comparison fails and they stay due; only stale
  // claims with no zt and fasongwanbi=0 get the unknown status.
  return db.exec(u"update fasongneirong set zt=:zt, fssj=:现在 where 认领时间<:之前 and fasongwanbi=0 and "_qs + kUnanswered,
                 {{u"zt"_qs, u"发送状态不明"_qs}, {u"现在"_qs, now}, {u"之前"_qs, claimedBefore}});
}

QueueResult queueMessages(Database& db, const Session& s, const QString& numbers, const QString& text,
                          const QString& scheduled) {
  const QStringList lines = queueNumberLines(numbers);
  if (lines.isEmpty()) return {u"请输入手机号，每行一个！"_qs};
  // The format is exact: "2017-1-5 8:30" is refused because fromString with this format yields an
  // invalid QDateTime.
  if (!scheduled.isEmpty() &&
      !QDateTime::fromString(scheduled, u"yyyy-MM-dd HH:mm:ss"_qs).isValid())
    return {u"定时发送的时间请按“yyyy-mm-dd hh:mm:ss”填写，例如2017-01-05 08:30:00"_qs};
  QList<QVariantList> rows;
  // Each row carries its line index, so the insert's order by cast(...) as integer gives the lines
  // rising zdid in their written order.
  for (int i = 0; i < lines.size(); ++i) rows.append({i, lines[i]});
  const Dialect& d = db.dialect();
  Transaction transaction(db);
  // The right is read inside the transaction, so the check and the insert belong to one
  // transaction; a refusal returns before commit.
  if (!storedSmsRight(db, s)) return {noSmsRightMessage()};
  db.exec(u"insert into fasongneirong (neirong, shouji, xingming, fssj, fasongwanbi) "
          "select :neirong, "_qs + d.jsonRowsText(1) + u", '', :fssj, 0 from "_qs + d.jsonRowsFrom(u"号码"_qs) +
              u" order by cast("_qs + d.jsonRowsText(0) + u" as integer)"_qs,
          {{u"neirong"_qs, text}, {u"fssj"_qs, scheduled}, {u"号码"_qs, Dialect::jsonRowsValue(rows)}});
  transaction.commit();
  // queued is the number of non-empty lines, which the single insert turned into as many rows.
  return {{}, int(lines.size())};
}

ResultTable queueRows(Database& db) {
  return db.select(u"select zdid, shouji, xingming, neirong, zt, fssj, fasongwanbi from fasongneirong order by zdid"_qs);
}

QString deleteQueueRow(Database& db, const Session& s, qint64 zdid) {
  Transaction transaction(db);
  if (!storedSmsRight(db, s)) return noSmsRightMessage();
  db.exec(u"delete from fasongneirong where zdid=:zdid"_qs, {{u"zdid"_qs, zdid}});
  transaction.commit();
  return {};
}

QString clearQueue(Database& db, const Session& s) {
  Transaction transaction(db);
  if (!storedSmsRight(db, s)) return noSmsRightMessage();
  db.exec(u"delete from fasongneirong"_qs);
  transaction.commit();
  return {};
}

}  // namespace hc
