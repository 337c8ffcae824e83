#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "engine/sms/sms_account.h"
#include "engine/sms/sms_settings.h"

class QObject;

namespace hc {

// What a balance request brought: the remaining messages, or why there is no figure.
struct BalanceReply {
  std::optional<qint64> count;  // the gateway's number (below 1 means the account was refused)
  QString failure;              // no usable reply: the reason
  QString shown;                // the reply as the gateway gave it
  bool accountAccepted() const { return count && *count >= 1; }
};

// Asks the account's gateway for its remaining messages, asynchronously; `done`
// runs later on this thread unless `context` is destroyed first.
void fetchSmsBalance(const SmsGatewaySettings& settings, const SmsAccount& account,
                     std::chrono::milliseconds timeout, QObject* context, std::function<void(BalanceReply)> done);

}  // namespace hc
