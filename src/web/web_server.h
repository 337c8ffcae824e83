#pragma once

#include <QString>
#include <memory>

#include "web/failure_log.h"
#include "web/try_limiter.h"
#include "web/web_config.h"

namespace hc::web {

// The households' lookup service: the HTTP server, its pages and JSON answer,
// the try limit and the failure log. Each worker thread keeps its own database
// connection (Qt's connections belong to the thread that opened them).
class WebServer {
 public:
  explicit WebServer(WebConfig config, TryLimiter::Rule rule = {}, FailureLog::Sink logSink = {});
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Binds the configured address; port 0 takes any free port. False with a
  // Chinese message when the address cannot be had.
  bool bind(QString* error);
  int port() const;
  // Serves until stop(); call after bind().
  void run();
  void stop();
  // True once run() accepts connections.
  bool isRunning() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d;
};

// The address of the client behind `peer`: the last X-Forwarded-For entry when
// the peer is one of `trustedProxies` (that entry is the one the proxy itself
// added), else the peer.
QString clientAddress(const QString& peer, const QString& forwardedFor, const QStringList& trustedProxies);

}  // namespace hc::web
