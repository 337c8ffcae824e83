#include "engine/sms/sms_http.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace hc {
namespace {

// Qt's own error text may name the address, so the reason is worded here.
QString failureText(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return u"无法连接短信网关（连接被拒绝）"_qs;
    case QAbstractSocket::RemoteHostClosedError: return u"短信网关中断了连接"_qs;
    case QAbstractSocket::HostNotFoundError: return u"找不到短信网关主机"_qs;
    case QAbstractSocket::SocketTimeoutError: return u"网关无应答（超时）"_qs;
    case QAbstractSocket::NetworkError: return u"网络不通"_qs;
    default: return u"网络错误（代码%1）"_qs.arg(int(error));
  }
}

QByteArray unchunked(const QByteArray& body) {
  QByteArray out;
  qsizetype at = 0;
  for (;;) {
    const qsizetype lineEnd = body.indexOf("\r\n", at);
    if (lineEnd < 0) return out;
    bool ok = false;
    const qsizetype size = body.mid(at, lineEnd - at).split(';').first().trimmed().toLongLong(&ok, 16);
    if (!ok || size <= 0) return out;
    out += body.mid(lineEnd + 2, size);
    at = lineEnd + 2 + size + 2;
  }
}

// One request in flight: owns its socket and its timer, ends itself once.
struct Exchange {
  QTcpSocket* socket;
  QTimer* timer;
  QByteArray received;
  std::function<void(GatewayPage)> done;
  bool ended = false;
};

void finish(const std::shared_ptr<Exchange>& x, GatewayPage page) {
  if (x->ended) return;
  x->ended = true;
  x->timer->stop();
  x->socket->disconnect();
  x->socket->abort();
  x->socket->deleteLater();
  x->done(std::move(page));
}

}  // namespace

GatewayPage parseHttpResponse(const QByteArray& response) {
  const qsizetype headEnd = response.indexOf("\r\n\r\n");
  const QByteArray head = headEnd < 0 ? response : response.left(headEnd);
  const qsizetype lineEnd = head.indexOf("\r\n");
  const QList<QByteArray> statusLine = (lineEnd < 0 ? head : head.left(lineEnd)).split(' ');
  if (!statusLine.value(0).startsWith("HTTP/") || headEnd < 0) {
    if (response.isEmpty()) return {{}, u"短信网关中断了连接"_qs};
    return {{}, u"短信网关的应答不是网页"_qs};
  }
  const int status = statusLine.value(1).toInt();
  if (status != 200) return {{}, u"短信网关返回HTTP状态%1"_qs.arg(status)};
  QByteArray body = response.mid(headEnd + 4);
  if (head.toLower().contains("transfer-encoding: chunked")) body = unchunked(body);
  return {body, {}};
}

void fetchGatewayPage(const QUrl& url, std::chrono::milliseconds timeout, QObject* context,
                      std::function<void(GatewayPage)> done) {
  auto x = std::make_shared<Exchange>();
  x->socket = new QTcpSocket(context);
  x->timer = new QTimer(x->socket);
  x->done = std::move(done);
  x->timer->setSingleShot(true);
  const QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
  const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1() + ':' + QByteArray::number(url.port(80));
  QObject::connect(x->timer, &QTimer::timeout, x->socket, [x] { finish(x, {{}, u"网关无应答（超时）"_qs}); });
  QObject::connect(x->socket, &QTcpSocket::connected, x->socket, [x, target, host] {
    x->socket->write("GET " + target + " HTTP/1.0\r\nHost: " + host +
                     "\r\nAccept: */*\r\nConnection: close\r\n\r\n");
  });
  QObject::connect(x->socket, &QTcpSocket::readyRead, x->socket, [x] { x->received += x->socket->readAll(); });
  // The gateway ends its reply by closing the connection.
  QObject::connect(x->socket, &QTcpSocket::disconnected, x->socket, [x] {
    x->received += x->socket->readAll();
    finish(x, parseHttpResponse(x->received));
  });
  QObject::connect(x->socket, &QTcpSocket::errorOccurred, x->socket, [x](QAbstractSocket::SocketError error) {
    x->received += x->socket->readAll();
    if (error == QAbstractSocket::RemoteHostClosedError && !x->received.isEmpty())
      finish(x, parseHttpResponse(x->received));
    else
      finish(x, {{}, failureText(error)});
  });
  x->timer->start(timeout);
  x->socket->connectToHost(url.host(), quint16(url.port(80)));
}

}  // namespace hc
