#include "engine/sms/sms_http.h"

#include <QTcpSocket>
#include <QThread>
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

const QString kTooLong = u"短信网关的应答超过%1KB"_qs.arg(kLongestGatewayReply / 1024);

// Carries the end of a request from its thread to the caller's.
class Relay : public QObject {
  Q_OBJECT

 Q_SIGNALS:
  void arrived();
};

// One request in flight. The relay, and with it the socket and the timer, live
// on the request's own thread; `page` is read on the caller's thread only after
// `arrived`.
struct Exchange {
  Relay* relay = nullptr;
  QTcpSocket* socket = nullptr;
  QTimer* timer = nullptr;
  QByteArray received;
  GatewayPage page;
  bool ended = false;
};

void finish(const std::shared_ptr<Exchange>& x, GatewayPage page) {
  if (x->ended) return;
  x->ended = true;
  x->timer->stop();
  x->socket->disconnect();
  x->socket->abort();
  x->page = std::move(page);
  Q_EMIT x->relay->arrived();
  QThread::currentThread()->quit();
}

// Moves what the socket holds into the reply, never past one byte beyond the
// limit; false once the reply is too long.
bool take(Exchange& x) {
  x.received += x.socket->read(kLongestGatewayReply + 1 - x.received.size());
  return x.received.size() <= kLongestGatewayReply;
}

void finishWithReply(const std::shared_ptr<Exchange>& x) {
  finish(x, take(*x) ? parseHttpResponse(x->received) : GatewayPage{{}, kTooLong});
}

// Runs on the request's thread.
void startExchange(const std::shared_ptr<Exchange>& x, const QUrl& url, std::chrono::milliseconds timeout) {
  x->socket = new QTcpSocket(x->relay);
  // Qt buffers no more than the reply may hold, whatever the gateway sends.
  x->socket->setReadBufferSize(kLongestGatewayReply + 1);
  x->timer = new QTimer(x->relay);
  x->timer->setSingleShot(true);
  const QByteArray target = url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
  const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1() + ':' + QByteArray::number(url.port(80));
  QObject::connect(x->timer, &QTimer::timeout, x->socket, [x] { finish(x, {{}, u"网关无应答（超时）"_qs}); });
  QObject::connect(x->socket, &QTcpSocket::connected, x->socket, [x, target, host] {
    x->socket->write("GET " + target + " HTTP/1.0\r\nHost: " + host +
                     "\r\nAccept: */*\r\nConnection: close\r\n\r\n");
  });
  QObject::connect(x->socket, &QTcpSocket::readyRead, x->socket, [x] {
    if (!take(*x)) finish(x, {{}, kTooLong});
  });
  // The gateway ends its reply by closing the connection.
  QObject::connect(x->socket, &QTcpSocket::disconnected, x->socket, [x] { finishWithReply(x); });
  QObject::connect(x->socket, &QTcpSocket::errorOccurred, x->socket, [x](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError && (x->socket->bytesAvailable() > 0 || !x->received.isEmpty()))
      finishWithReply(x);
    else
      finish(x, {{}, failureText(error)});
  });
  x->timer->start(timeout);
  x->socket->connectToHost(url.host(), quint16(url.port(80)));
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
  auto* thread = new QThread;
  x->relay = new Relay;
  QObject::connect(
      x->relay, &Relay::arrived, context, [x, done = std::move(done)] { done(x->page); }, Qt::QueuedConnection);
  // A caller that goes away ends its request; nothing is reported then.
  QObject::connect(context, &QObject::destroyed, x->relay, [x] {
    if (x->socket) finish(x, {{}, u"已取消"_qs});
  });
  x->relay->moveToThread(thread);
  QObject::connect(thread, &QThread::started, x->relay, [x, url, timeout] { startExchange(x, url, timeout); });
  QObject::connect(thread, &QThread::finished, x->relay, &QObject::deleteLater);
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread->start();
}

}  // namespace hc

#include "sms_http.moc"
