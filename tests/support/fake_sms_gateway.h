#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace hc::test {

// An SMS gateway on the loopback interface that answers both gateway kinds
// from a script: per mobile number (send requests) or for balance requests a
// page, a dropped connection or no answer at all. It counts what it was asked.
class FakeSmsGateway {
 public:
  enum class Behaviour { Reply, Drop, Stall };
  struct Answer {
    Behaviour behaviour = Behaviour::Reply;
    QByteArray page;
  };
  struct Request {
    QByteArray target;               // path and query as sent
    QByteArray path;                 // without the query
    QMap<QString, QString> params;   // decoded (percent, then GBK)
    QString mobile() const;          // MOBILE or PHONE
  };

  FakeSmsGateway();
  ~FakeSmsGateway();

  quint16 port() const { return server_.serverPort(); }

  // A page whose body holds `reply` on a line of its own, as the gateways send it.
  static QByteArray page(const QString& reply);
  static Answer reply(const QString& text) { return {Behaviour::Reply, page(text)}; }

  void answerSendsTo(const QString& mobile, Answer answer) { byMobile_.insert(mobile, std::move(answer)); }
  void setSendAnswer(Answer answer) { sendAnswer_ = std::move(answer); }
  void setBalanceAnswer(Answer answer) { balanceAnswer_ = std::move(answer); }

  const QList<Request>& requests() const { return requests_; }
  int sendsTo(const QString& mobile) const;
  // Called with each request as it arrives.
  std::function<void(const Request&)> onRequest;

 private:
  void serve(QTcpSocket* socket);
  const Answer& answerFor(const Request& r) const;

  QTcpServer server_;
  QHash<QString, Answer> byMobile_;
  Answer sendAnswer_ = reply(QStringLiteral("1"));
  Answer balanceAnswer_ = reply(QStringLiteral("100"));
  QList<Request> requests_;
  QList<QPointer<QTcpSocket>> stalled_;
};

}  // namespace hc::test
