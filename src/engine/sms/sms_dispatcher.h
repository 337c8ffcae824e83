#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>

#include "engine/sms/sms_sender.h"

namespace hc {

class Database;
struct Session;

// The main window's SMS dispatch: a timer looks for a due queue row and sends
// it; one request is in flight at a time, and when its reply is recorded the
// next due row goes at once, so a full queue drains as fast as the gateway
// answers rather than one message a second. Everything runs on this thread
// without blocking it (the requests are asynchronous; the gateway's reply is
// read on a thread of its own). It switches itself off when no account is
// stored, and sends nothing, quietly, while 登陆 does not grant the session's
// operator what the SMS windows need.
class SmsDispatcher : public QObject {
  Q_OBJECT

 public:
  SmsDispatcher(Database& db, const Session& session, std::chrono::milliseconds interval = std::chrono::seconds(1),
                std::chrono::milliseconds requestTimeout = std::chrono::seconds(20), QObject* parent = nullptr);

  void start();
  void stop();
  bool isActive() const { return timer_.isActive(); }
  // A request is with the gateway.
  bool busy() const { return sender_.busy(); }

 Q_SIGNALS:
  // A row got its result (zt).
  void messageFinished(qint64 zdid, const QString& zt);
  // No account is stored: the dispatch stopped.
  void switchedOff();
  // Sending is held up (the gateway's address is not set up, the database failed).
  void problem(const QString& message);

 private:
  void tick();
  void finished(const SmsSender::Finished& f);

  SmsSender sender_;
  QTimer timer_;
  int ticksSinceSweep_ = 0;
  QString lastProblem_;
};

}  // namespace hc
