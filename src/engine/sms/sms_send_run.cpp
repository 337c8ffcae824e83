/*
 * Drives one SmsSender until nothing more is due: stale claims are marked first, then each
 * sendNext is followed by a local event loop that waits for its callback, which counts the row as
 * sent or failed or keeps a recording error.
 */
#include "engine/sms/sms_send_run.h"

#include <QEventLoop>

#include "engine/sms/sms_account.h"
#include "engine/sms/sms_sender.h"
#include "platform/db/db_error.h"

namespace hc {

SmsRunSummary sendDueMessagesOnce(Database& db, const Session& session, std::chrono::milliseconds requestTimeout) {
  SmsSender sender(db, session, requestTimeout);
  sender.markUnanswered();
  SmsRunSummary summary;
  for (;;) {
    QEventLoop loop;
    QString error;
    const SmsSender::Start started = sender.sendNext([&](const SmsSender::Finished& f) {
      if (!f.error.isEmpty())
        error = f.error;
      else if (f.sent)
        ++summary.sent;
      else
        ++summary.failed;
      loop.quit();
    });
    switch (started) {
      case SmsSender::Start::NoAccount:
        // A missing account after some sends leaves stopped empty; only a run that sent nothing
        // reports it.
        if (summary.sent + summary.failed == 0) summary.stopped = u"没有设置短信帐户"_qs;
        return summary;
      case SmsSender::Start::NoGateway: summary.stopped = sender.gatewayProblem(); return summary;
      case SmsSender::Start::NoRight: summary.stopped = noSmsRightMessage(); return summary;
      case SmsSender::Start::NothingDue: return summary;
      default: break;
    }
    // The loop runs only while a request is pending; a row refused before sending has already
    // called the callback, and quit before exec would not end the loop.
    if (sender.busy()) loop.exec();
    // A result the database refused ends the run with DbError, after the callback has reported it.
    if (!error.isEmpty()) throw DbError(error);
  }
}

}  // namespace hc
