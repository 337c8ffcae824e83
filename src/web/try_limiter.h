#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace hc::web {

// Counts lookup tries per key (an address, a client address) in memory: at
// most `tries` in any `window`; the try after that starts a wait, and each
// further wait of the same key is twice the one before, up to `longestWait`.
// A key that stays quiet for `forgetAfter` starts over.
class TryLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  using Seconds = std::chrono::seconds;

  struct Rule {
    int tries = 5;
    Seconds window{60};
    Seconds firstWait{60};
    Seconds longestWait{24 * 3600};
    Seconds forgetAfter{3600};
    int maxKeys = 200000;  // memory bound; past it new keys wait a window
  };

  TryLimiter() : TryLimiter(Rule{}) {}
  explicit TryLimiter(Rule rule) : rule_(rule) {}

  // Takes one try for each key, or none at all: then the wait, rounded up to
  // whole seconds, until every key may try again.
  std::optional<Seconds> take(const QStringList& keys, Clock::time_point now);

  // A try that found its household is not a guess: gives back the try just
  // taken, but nothing older, so a known code cannot wipe out failures.
  void giveBack(const QStringList& keys);

  int keyCount() const;

 private:
  struct Entry {
    QList<Clock::time_point> recent;  // tries within the window, oldest first
    Clock::time_point waitUntil{};
    Clock::time_point lastTry{};
    int waits = 0;  // waits so far; the next one lasts firstWait * 2^waits
  };

  Seconds startWait(Entry& e, Clock::time_point now);
  void forgetQuietKeys(Clock::time_point now);

  const Rule rule_;
  mutable QMutex mutex_;
  QHash<QString, Entry> entries_;
};

}  // namespace hc::web
