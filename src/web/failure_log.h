#pragma once

#include <QMutex>
#include <QString>
#include <chrono>
#include <functional>

namespace hc::web {

// The service's run log for failed lookups: one line per failure on stderr
// (the journal under systemd), never the code. A flood of failures would flood
// the journal, so at most `linesPerMinute` lines are written in any minute;
// the rest are counted and the count is written with the next line let through.
class FailureLog {
 public:
  using Clock = std::chrono::steady_clock;
  using Sink = std::function<void(const QString& line)>;

  explicit FailureLog(int linesPerMinute = 60, Sink sink = {});

  // `what` says which failure ("查询码或地址不符", "尝试过多").
  void failure(const QString& what, const QString& address, const QString& client, Clock::time_point now);

 private:
  const int linesPerMinute_;
  Sink sink_;
  QMutex mutex_;
  Clock::time_point minuteStart_{};
  int linesThisMinute_ = 0;
  qint64 suppressed_ = 0;
};

// A text from outside made safe for one log line: control characters shown as
// \xNN, cut at 120 characters.
QString logSafe(const QString& text);

}  // namespace hc::web
