#pragma once

#include <QString>
#include <chrono>

namespace hc {

class Database;
struct Session;

struct SmsRunSummary {
  int sent = 0;     // rows the gateway accepted
  int failed = 0;   // rows recorded as failed, each with its reason in zt
  QString stopped;  // why nothing (more) was sent: no account stored, no right, else empty
};

// Sends every queued message that is due now, once each, and waits for each
// reply or its timeout. Each row is claimed atomically before it is sent, so
// a workstation's dispatcher or a second run never sends it too. Needs a
// QCoreApplication; runs its own event loop. Sends nothing for an operator whom
// 登陆 does not grant what the SMS windows need. Throws DbError.
SmsRunSummary sendDueMessagesOnce(Database& db, const Session& session,
                                  std::chrono::milliseconds requestTimeout = std::chrono::seconds(20));

}  // namespace hc
