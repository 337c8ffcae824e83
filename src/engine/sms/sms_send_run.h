#pragma once

#include <QString>
#include <chrono>

namespace hc {

class Database;

struct SmsRunSummary {
  int sent = 0;     // rows the gateway accepted
  int failed = 0;   // rows recorded as failed, each with its reason in zt
  QString stopped;  // why nothing was sent at all (no account stored), else empty
};

// Sends every queued message that is due now, once each, and waits for each
// reply or its timeout. Each row is claimed atomically before it is sent, so
// a workstation's dispatcher or a second run never sends it too. Needs a
// QCoreApplication; runs its own event loop. Throws DbError.
SmsRunSummary sendDueMessagesOnce(Database& db,
                                  std::chrono::milliseconds requestTimeout = std::chrono::seconds(20));

}  // namespace hc
