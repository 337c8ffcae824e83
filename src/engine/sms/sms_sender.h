#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

#include "engine/sms/sms_gateway.h"

namespace hc {

class Database;
struct Session;

// Sends queued messages one at a time: claims the next due row, asks the
// stored account's gateway, records the reply on the row. The dispatcher of
// the main window and the batch program share it. It sends only while 登陆
// grants the session's operator what the SMS windows need, read before each
// message: the session is read at each send, so it must outlive the sender.
class SmsSender : public QObject {
  Q_OBJECT

 public:
  SmsSender(Database& db, const Session& session, std::chrono::milliseconds requestTimeout,
            QObject* parent = nullptr);

  // NoRight: the operator may not send; nothing was claimed.
  enum class Start { Sent, NothingDue, NoAccount, NoGateway, NoRight, Busy };
  struct Finished {
    qint64 zdid = 0;
    QString zt;
    bool sent = false;  // the gateway took it
    QString error;      // the result could not be recorded (database error)
  };

  // Claims and sends the next due row; `done` runs when its result is
  // recorded (only when Sent is returned). Throws DbError.
  Start sendNext(std::function<void(const Finished&)> done);
  bool busy() const { return busy_; }
  // Why the last NoGateway was returned.
  QString gatewayProblem() const { return gatewayProblem_; }

  // Rows whose sender ended before their reply: claimed long before now and
  // still without a result. Throws DbError.
  int markUnanswered();

  // Who claims rows: unique to this sender.
  const QString& claimant() const { return claimant_; }

 private:
  void record(qint64 zdid, const SendOutcome& outcome, const std::function<void(const Finished&)>& done);
  void recordKeptResults();

  struct Unrecorded {
    qint64 zdid;
    SendOutcome outcome;
    QString at;
  };

  Database& db_;
  const Session& session_;
  std::chrono::milliseconds timeout_;
  QString claimant_;
  QString gatewayProblem_;
  QList<Unrecorded> unrecorded_;
  bool busy_ = false;
};

}  // namespace hc
