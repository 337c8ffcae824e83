/*
 * Asks the gateway for an account's remaining messages without blocking and hands a BalanceReply
 * to done.
 */
#include "engine/sms/sms_balance.h"

#include <QTimer>

#include "engine/sms/sms_http.h"

namespace hc {

void fetchSmsBalance(const SmsGatewaySettings& settings, const SmsAccount& account,
                     std::chrono::milliseconds timeout, QObject* context, std::function<void(BalanceReply)> done) {
  const GatewayAddress& address = settings.address(account.kind);
  QString problem = gatewayAddressProblem(address);
  const QByteArray path = balanceRequestPath(account.kind, account.user, account.password, settings.encoding);
  // An empty path means the user or password could not be encoded in the configured encoding; an
  // address problem is reported first.
  if (problem.isEmpty() && path.isEmpty()) problem = u"帐户名或密码无法按%1编码"_qs.arg(settings.encoding);
  if (!problem.isEmpty()) {
    // Still later, as a reply would be.
    QTimer::singleShot(0, context, [done = std::move(done), problem] { done({std::nullopt, problem, {}}); });
    return;
  }
  fetchGatewayPage(gatewayUrl(address, path), timeout, context,
                   [done = std::move(done)](const GatewayPage& page) {
                     if (!page.ok()) return done({std::nullopt, page.failure, {}});
                     done({balanceCount(page.body), {}, replyBodyText(page.body)});
                   });
}

}  // namespace hc
