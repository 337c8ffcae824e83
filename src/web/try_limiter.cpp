/*
 * Keeps per-key try counts under one mutex. take checks every key and records tries only when all
 * may go ahead. startWait sets the doubling wait. forgetQuietKeys drops idle keys when the table
 * is full. giveBack undoes the last try after a hit.
 */
#include "web/try_limiter.h"

#include <algorithm>

namespace hc::web {
namespace {

using std::chrono::ceil;

}  // namespace

TryLimiter::Seconds TryLimiter::startWait(Entry& e, Clock::time_point now) {
  // The shift is capped at 20 so it cannot overflow. For example, with firstWait 60 s and waits 3,
  // the wait is 60·8 = 480 s, and min then caps it at longestWait (a day by default).
  const int doublings = std::min(e.waits, 20);
  const Seconds wait = std::min<Seconds>(rule_.firstWait * (qint64(1) << doublings), rule_.longestWait);
  ++e.waits;
  e.waitUntil = now + wait;
  // Clearing recent gives the key a fresh allowance of tries once the wait ends.
  e.recent.clear();
  return wait;
}

void TryLimiter::forgetQuietKeys(Clock::time_point now) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Only keys that are not waiting and have been idle for a window are dropped. A key that ever
    // waited must also have been idle for forgetAfter, so its doubling is kept until then.
    const bool quiet = now >= it->waitUntil && now - it->lastTry >= rule_.window &&
                       (it->waits == 0 || now - it->lastTry >= rule_.forgetAfter);
    it = quiet ? entries_.erase(it) : std::next(it);
  }
}

std::optional<TryLimiter::Seconds> TryLimiter::take(const QStringList& keys, Clock::time_point now) {
  QMutexLocker lock(&mutex_);
  std::optional<Seconds> wait;
  const auto longer = [&](Seconds s) { wait = wait ? std::max(*wait, s) : s; };
  for (const QString& key : keys) {
    // When the table is full even after cleanup, a new key is refused for a window rather than
    // letting memory grow.
    if (!entries_.contains(key) && entries_.size() >= rule_.maxKeys) {
      forgetQuietKeys(now);
      if (entries_.size() >= rule_.maxKeys) {
        longer(rule_.window);
        continue;
      }
    }
    Entry& e = entries_[key];
    // After forgetAfter of quiet, a key with past waits starts over from waits 0.
    if (e.waits > 0 && now >= e.waitUntil && now - e.lastTry >= rule_.forgetAfter) e = Entry{};
    if (now < e.waitUntil) {
      longer(ceil<Seconds>(e.waitUntil - now));
      continue;
    }
    while (!e.recent.isEmpty() && now - e.recent.first() >= rule_.window) e.recent.removeFirst();
    if (e.recent.size() >= rule_.tries) longer(startWait(e, now));
  }
  // All or nothing: if any key must wait, no key records this try. Keys that hit their limit have
  // still started their wait above.
  if (wait) return wait;
  for (const QString& key : keys) {
    Entry& e = entries_[key];
    e.recent.append(now);
    e.lastTry = now;
  }
  return std::nullopt;
}

// Removes only the newest time of each key, so older failures stay counted.
void TryLimiter::giveBack(const QStringList& keys) {
  QMutexLocker lock(&mutex_);
  for (const QString& key : keys) {
    auto it = entries_.find(key);
    if (it != entries_.end() && !it->recent.isEmpty()) it->recent.removeLast();
  }
}

int TryLimiter::keyCount() const {
  QMutexLocker lock(&mutex_);
  return int(entries_.size());
}

}  // namespace hc::web
