#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "engine/sms/sms_gateway.h"
#include "platform/db/result_table.h"

namespace hc {

class Database;
struct Session;

// The message queue fasongneirong. A row is due while nobody has claimed it,
// no result is recorded on it and its planned time (fssj) is empty or has come.
// A sender claims a row (认领人, 认领时间) in one guarded update before it sends
// it, so two workstations, or a workstation and the batch program, never send
// the same row. Nothing is sent again by itself: a failed row keeps its reason.

struct QueuedMessage {
  qint64 zdid = 0;
  QString mobile;
  QString text;
};

// The current time as the queue writes it ("yyyy-mm-dd hh:mm:ss").
QString smsNow();

// Claims the oldest due row for `claimant` (a name unique to the sender) and
// returns it; nothing when no row is due. Throws DbError.
std::optional<QueuedMessage> claimNextDueMessage(Database& db, const QString& claimant, const QString& now);

// Records the result of a claimed row (zt, fssj = `now`, fasongwanbi when the
// outcome finishes the row). Throws DbError.
void recordOutcome(Database& db, qint64 zdid, const QString& claimant, const SendOutcome& outcome,
                   const QString& now);

// Rows claimed before `claimedBefore` and still without a result (their sender
// ended before the reply): marked "发送状态不明", never sent again. Returns how many.
int markUnansweredClaims(Database& db, const QString& claimedBefore, const QString& now);

// The composing window's "发送": one row per non-empty line of `numbers`, in
// order, all or none. `scheduled` is empty (send at once) or "yyyy-mm-dd hh:mm:ss".
struct QueueResult {
  QString refusal;  // empty when queued
  int queued = 0;
};
QueueResult queueMessages(Database& db, const Session& s, const QString& numbers, const QString& text,
                          const QString& scheduled);

// The queue view: every row, oldest first.
ResultTable queueRows(Database& db);
// Deletes one row or all; the refusal, or "" when deleted. Throws DbError.
QString deleteQueueRow(Database& db, const Session& s, qint64 zdid);
QString clearQueue(Database& db, const Session& s);

}  // namespace hc
