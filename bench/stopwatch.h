#pragma once

#include <QElapsedTimer>

namespace hc::bench {

// Adds up the time of the timed parts of a scenario; set-up and counting stay outside.
class Stopwatch {
 public:
  template <typename Work>
  void time(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    nanoseconds_ += timer.nsecsElapsed();
    used_ = true;
  }

  // A figure measured by the scenario itself (a median of several runs).
  void addSeconds(double seconds) {
    nanoseconds_ += qint64(seconds * 1e9);
    used_ = true;
  }

  double seconds() const { return double(nanoseconds_) / 1e9; }
  bool used() const { return used_; }

 private:
  qint64 nanoseconds_ = 0;
  bool used_ = false;
};

}  // namespace hc::bench
