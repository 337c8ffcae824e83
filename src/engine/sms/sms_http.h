#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QObject;

namespace hc {

// What one GET to a gateway brought: the page, or why there is none (a reason
// in Chinese that never holds the request's address, as that carries the password).
struct GatewayPage {
  QByteArray body;
  QString failure;
  bool ok() const { return failure.isEmpty(); }
};

// Starts the GET and returns at once; `done` runs later on this thread, once,
// unless `context` is destroyed first. A reply slower than `timeout` is
// aborted and reported as such.
void fetchGatewayPage(QNetworkAccessManager& network, const QUrl& url, std::chrono::milliseconds timeout,
                      QObject* context, std::function<void(GatewayPage)> done);

}  // namespace hc
