#include "engine/sms/sms_dispatcher.h"

#include "platform/db/db_error.h"

namespace hc {
namespace {

// Ticks between two looks for rows whose sender ended before their reply.
constexpr int kTicksPerSweep = 60;

}  // namespace

SmsDispatcher::SmsDispatcher(Database& db, const Session& session, std::chrono::milliseconds interval,
                             std::chrono::milliseconds requestTimeout, QObject* parent)
    : QObject(parent), sender_(db, session, requestTimeout, this) {
  timer_.setInterval(interval);
  connect(&timer_, &QTimer::timeout, this, &SmsDispatcher::tick);
}

void SmsDispatcher::start() {
  if (timer_.isActive()) return;
  ticksSinceSweep_ = kTicksPerSweep;  // look at once
  timer_.start();
}

void SmsDispatcher::stop() { timer_.stop(); }

void SmsDispatcher::tick() {
  if (!timer_.isActive() || sender_.busy()) return;
  QString problem;
  try {
    if (++ticksSinceSweep_ >= kTicksPerSweep) {
      ticksSinceSweep_ = 0;
      sender_.markUnanswered();
    }
    switch (sender_.sendNext([this](const SmsSender::Finished& f) { finished(f); })) {
      case SmsSender::Start::NoAccount:
        stop();
        Q_EMIT switchedOff();
        return;
      case SmsSender::Start::NoGateway: problem = sender_.gatewayProblem(); break;
      // Another operator's queue waits for one who may send it; nothing to tell this one every second.
      case SmsSender::Start::NoRight: break;
      default: break;
    }
  } catch (const DbError& e) {
    // Another program holding the database for a moment is no problem: the next tick tries again.
    if (!e.isConflict()) problem = e.message();
  }
  // Said once, not every second.
  if (problem != lastProblem_ && !problem.isEmpty()) Q_EMIT this->problem(problem);
  lastProblem_ = problem;
}

void SmsDispatcher::finished(const SmsSender::Finished& f) {
  if (!f.error.isEmpty()) {
    Q_EMIT problem(f.error);
    return;
  }
  Q_EMIT messageFinished(f.zdid, f.zt);
  // More may be due: no need to wait for the next tick.
  if (timer_.isActive()) QTimer::singleShot(0, this, &SmsDispatcher::tick);
}

}  // namespace hc
