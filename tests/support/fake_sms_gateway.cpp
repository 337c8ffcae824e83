/*
 * Implements a scripted HTTP gateway on the loopback interface. The constructor hooks each
 * accepted socket's readyRead to serve. serve buffers the request head, parses the query into a
 * Request, records it, calls onRequest, then lets answerFor pick an Answer by path and mobile.
 * Stalled sockets are held as QPointers, so the destructor aborts only those still alive.
 */
#include "support/fake_sms_gateway.h"

#include <QNetworkProxy>
#include <QStringDecoder>

namespace hc::test {

// MOBILE wins when a request carries both parameters.
QString FakeSmsGateway::Request::mobile() const {
  return params.contains(QStringLiteral("MOBILE")) ? params.value(QStringLiteral("MOBILE"))
                                                   : params.value(QStringLiteral("PHONE"));
}

FakeSmsGateway::FakeSmsGateway() {
  // The program's requests go straight to the loopback interface.
  QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
  // Without a port, listen picks a free one, which port() reports.
  server_.listen(QHostAddress::LocalHost);
  QObject::connect(&server_, &QTcpServer::newConnection, [this] {
    // The loop drains every pending connection, since one signal may cover several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
      // The socket is the context object, so its handlers go away when deleteLater frees it.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

FakeSmsGateway::~FakeSmsGateway() {
  for (const QPointer<QTcpSocket>& s : stalled_)
    if (s) s->abort();
}

QByteArray FakeSmsGateway::page(const QString& reply) {
  return "<html><head><title>reply</title></head><BODY>\r\n" + reply.toUtf8() + "</BODY></html>";
}

int FakeSmsGateway::sendsTo(const QString& mobile) const {
  int n = 0;
  for (const Request& r : requests_)
    if (!r.path.contains("GetAccount") && !r.path.contains("score") && r.mobile() == mobile) ++n;
  return n;
}

const FakeSmsGateway::Answer& FakeSmsGateway::answerFor(const Request& r) const {
  if (r.path.contains("GetAccount") || r.path.contains("score")) return balanceAnswer_;
  auto it = byMobile_.find(r.mobile());
  return it == byMobile_.end() ? sendAnswer_ : *it;
}

void FakeSmsGateway::serve(QTcpSocket* socket) {
  // Partial reads build up in the socket's "buffer" property until the blank line ending the head
  // arrives. Any body is ignored.
  QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
  socket->setProperty("buffer", buffer);
  if (!buffer.contains("\r\n\r\n")) return;
  // A request line "GET /x?MOBILE=1 HTTP/1.1" splits on spaces, and index 1 is the target.
  const QList<QByteArray> line = buffer.left(buffer.indexOf("\r\n")).split(' ');
  Request r;
  r.target = line.value(1);
  const int q = r.target.indexOf('?');
  r.path = q < 0 ? r.target : r.target.left(q);
  if (q >= 0)
    for (const QByteArray& pair : r.target.mid(q + 1).split('&')) {
      const int eq = pair.indexOf('=');
      QStringDecoder gbk("GBK");
      // Percent-decoding comes before GBK decoding, so multibyte characters are reassembled first.
      r.params.insert(QString::fromLatin1(pair.left(eq)), gbk.decode(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
    }
  requests_.append(r);
  if (onRequest) onRequest(r);
  const Answer& a = answerFor(r);
  switch (a.behaviour) {
    case Behaviour::Drop: socket->abort(); return;
    // A stalled socket gets no reply and stays open until the peer gives up or the destructor
    // aborts it.
    case Behaviour::Stall: stalled_.append(socket); return;
    case Behaviour::Reply:
      socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                    QByteArray::number(a.page.size()) + "\r\n\r\n" + a.page);
      // Content-Length and Connection: close let the client see the whole page before the socket
      // closes.
      socket->disconnectFromHost();
      return;
  }
}

}  // namespace hc::test
