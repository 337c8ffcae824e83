#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>

namespace hc::bench {

// How often a single operation is repeated for its median.
constexpr int kRepeats = 21;

// The times of repeated runs of one operation, for their median.
class Timings {
 public:
  template <typename Work>
  void time(Work&& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    nanoseconds_.append(timer.nsecsElapsed());
  }

  double medianSeconds() const {
    if (nanoseconds_.isEmpty()) return 0;
    QList<qint64> sorted = nanoseconds_;
    std::sort(sorted.begin(), sorted.end());
    return double(sorted[sorted.size() / 2]) / 1e9;
  }

 private:
  QList<qint64> nanoseconds_;
};

// Seconds taken by the median of kRepeats runs of `work(i)`, i = 0 .. kRepeats-1.
template <typename Work>
double medianSeconds(Work&& work) {
  Timings timings;
  for (int i = 0; i < kRepeats; ++i) timings.time([&] { work(i); });
  return timings.medianSeconds();
}

}  // namespace hc::bench
