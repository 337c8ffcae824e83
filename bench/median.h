#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>

namespace hc::bench {

// The times of repeated runs of one operation. Two operations compared with
// each other can be timed in turns, so that a cache or file growing warm
// during the runs favours neither.
class Timings {
 public:
  template <typename Work>
  void time(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    nanoseconds_.append(timer.nsecsElapsed());
  }

  // A run timed elsewhere (work that times only part of itself).
  void addSeconds(double seconds) { nanoseconds_.append(qint64(seconds * 1e9)); }

  // Seconds of the middle run: one slow run (a cache, the scheduler) does not move the figure.
  double medianSeconds() const {
    if (nanoseconds_.isEmpty()) return 0;
    QList<qint64> sorted = nanoseconds_;
    std::sort(sorted.begin(), sorted.end());
    return double(sorted[sorted.size() / 2]) / 1e9;
  }

 private:
  QList<qint64> nanoseconds_;
};

// Seconds of the middle one of `repeats` runs of work(i).
template <typename Work>
double medianSeconds(Work&& work, int repeats = 21) {
  Timings timings;
  for (int i = 0; i < repeats; ++i) timings.time([&] { work(i); });
  return timings.medianSeconds();
}

}  // namespace hc::bench
