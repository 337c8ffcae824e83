#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>

namespace hc::bench {

// Seconds of the middle one of `repeats` runs of work(i): one slow run (a
// cache, the scheduler) does not move the figure.
template <typename Work>
double medianSeconds(Work&& work, int repeats = 21) {
  QList<qint64> times;
  for (int i = 0; i < repeats; ++i) {
    QElapsedTimer timer;
    timer.start();
    work(i);
    times.append(timer.nsecsElapsed());
  }
  std::sort(times.begin(), times.end());
  return double(times[repeats / 2]) / 1e9;
}

}  // namespace hc::bench
