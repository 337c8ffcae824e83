/*
 * Sends one queued message at a time: sendNext first writes any results the database refused
 * earlier, checks the right, account and gateway address, claims a row under this sender's UUID
 * and hands the request to fetchGatewayPage, whose reply comes back on this object's thread.
 * record writes each outcome or keeps it in unrecorded_, and busy_ stays set from the request
 * until its reply.
 */
#include "engine/sms/sms_sender.h"

#include <QDateTime>
#include <QUuid>

#include "engine/sms/sms_account.h"
#include "engine/sms/sms_http.h"
#include "engine/sms/sms_queue.h"
#include "engine/sms/sms_settings.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {

// A claim this old without a result has lost its sender (well beyond any timeout).
constexpr std::chrono::minutes kUnansweredAfter{10};

}  // namespace

SmsSender::SmsSender(Database& db, const Session& session, std::chrono::milliseconds requestTimeout,
                     QObject* parent)
    : QObject(parent), db_(db), session_(session), timeout_(requestTimeout),
      claimant_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

SmsSender::Start SmsSender::sendNext(std::function<void(const Finished&)> done) {
  if (busy_) return Start::Busy;
  // If the database still refuses a kept result this throws DbError, before anything new is
  // claimed.
  recordKeptResults();
  if (!storedSmsRight(db_, session_)) return Start::NoRight;
  const std::optional<SmsAccount> account = readSmsAccount(db_);
  if (!account) return Start::NoAccount;
  const SmsGatewaySettings settings = readSmsGatewaySettings(db_);
  const GatewayAddress& address = settings.address(account->kind);
  gatewayProblem_ = gatewayAddressProblem(address);
  if (!gatewayProblem_.isEmpty()) return Start::NoGateway;

  const std::optional<QueuedMessage> message = claimNextDueMessage(db_, claimant_, smsNow());
  if (!message) return Start::NothingDue;
  const QByteArray path = sendRequestPath(
      account->kind, {account->user, account->password, message->mobile, message->text}, settings.encoding);
  // An empty path means the text could not be encoded; the claimed row is failed at once and done
  // runs before sendNext returns.
  if (path.isEmpty()) {
    record(message->zdid, failedOutcome(u"短信内容无法按%1编码"_qs.arg(settings.encoding)), done);
    return Start::Sent;
  }
  busy_ = true;
  const GatewayKind kind = account->kind;
  const qint64 zdid = message->zdid;
  // Passing this as context means a destroyed sender ends the request and its callback never runs.
  fetchGatewayPage(gatewayUrl(address, path), timeout_, this,
                   [this, kind, zdid, done = std::move(done)](const GatewayPage& page) {
                     busy_ = false;
                     record(zdid, page.ok() ? sendOutcome(kind, page.body) : failedOutcome(page.failure), done);
                   });
  return Start::Sent;
}

void SmsSender::record(qint64 zdid, const SendOutcome& outcome, const std::function<void(const Finished&)>& done) {
  const QString now = smsNow();
  // Nothing may escape into the event loop. A result the database refused now
  // (another program holds the file) is kept and written before the next send.
  try {
    recordOutcome(db_, zdid, claimant_, outcome, now);
  } catch (const DbError& e) {
    // The claim stays on the row and the result keeps its own time, so recordKeptResults later
    // writes the same fssj.
    unrecorded_.append({zdid, outcome, now});
    done({zdid, outcome.zt, outcome.sent, e.message()});
    return;
  }
  done({zdid, outcome.zt, outcome.sent});
}

void SmsSender::recordKeptResults() {
  while (!unrecorded_.isEmpty()) {
    const Unrecorded& u = unrecorded_.first();
    // The entry is removed only after its write succeeds, so a throw leaves it first in line.
    recordOutcome(db_, u.zdid, claimant_, u.outcome, u.at);
    unrecorded_.removeFirst();
  }
}

int SmsSender::markUnanswered() {
  const QDateTime now = QDateTime::currentDateTime();
  // The cutoff is the larger of ten minutes and three timeouts: with a 20 s timeout that is max(10
  // min, 60 s), so claims older than ten minutes count.
  const QDateTime before = now.addSecs(-std::chrono::duration_cast<std::chrono::seconds>(
                                           std::max<std::chrono::milliseconds>(kUnansweredAfter, 3 * timeout_))
                                           .count());
  return markUnansweredClaims(db_, isoDateTime(before), isoDateTime(now));
}

}  // namespace hc
