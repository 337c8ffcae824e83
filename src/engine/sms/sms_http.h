#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QObject;

namespace hc {

// What one GET to a gateway brought: the page, or why there is none (a reason
// in Chinese that never holds the request's address, as that carries the password).
struct GatewayPage {
  QByteArray body;
  QString failure;
  bool ok() const { return failure.isEmpty(); }
};

// The most a gateway's reply may hold (status line, headers and page); a gateway
// sends a few lines, so a longer reply is a failure and is not read further.
constexpr qsizetype kLongestGatewayReply = 64 * 1024;

// Sends one GET on a connection of its own, on a thread of its own, and returns
// at once: however large or slow the reply, it is never read on the caller's
// thread. `done` runs later on the thread of `context`, once, unless `context`
// is destroyed first (which also ends the request). A reply slower than
// `timeout` is given up. The request is never repeated: a gateway that dropped
// the connection may have sent the message already (Qt's own HTTP client sends
// a GET again after a dropped connection, so it is not used).
void fetchGatewayPage(const QUrl& url, std::chrono::milliseconds timeout, QObject* context,
                      std::function<void(GatewayPage)> done);

// The body of a raw HTTP/1.x response (chunked or not), or the failure.
GatewayPage parseHttpResponse(const QByteArray& response);

}  // namespace hc
