#pragma once

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <future>

#include "platform/db/database.h"
#include "support/test_database.h"

namespace hc::test {

// Work of a second workstation: on its own thread, with its own connection to
// the test database (a Qt SQL connection belongs to the thread that opened it).
class OtherWorkstation {
 public:
  OtherWorkstation(const TestDatabase& database, std::function<QString(Database&)> work)
      : result_(std::async(std::launch::async, [settings = database.settings(), work = std::move(work)] {
          const std::unique_ptr<Database> db = Database::open(settings);
          return work(*db);
        })) {}

  // Waits for the work; rethrows what it threw.
  QString result() { return result_.get(); }

 private:
  std::future<QString> result_;
};

// Returns once a connection to the test database waits for a lock. PostgreSQL
// shows the wait (seen from a connection of its own, outside any transaction);
// a SQLite connection waits in its busy handler unseen, so it is given a
// moment to get there (the outcome is the same if it is late).
inline void waitUntilAConnectionWaits(const TestDatabase& database) {
  if (database.settings().engine != DbEngine::PostgreSQL) {
    QThread::msleep(300);
    return;
  }
  const std::unique_ptr<Database> observer = database.connect();
  const QDeadlineTimer deadline(20000);
  while (observer->scalar(QStringLiteral("select count(*) from pg_stat_activity where datname=current_database() "
                                         "and wait_event_type=:类型"),
                          {{QStringLiteral("类型"), QStringLiteral("Lock")}})
             .toInt() == 0) {
    if (deadline.hasExpired()) {
      ADD_FAILURE() << "the other connection never waited for the lock";
      return;
    }
    QThread::msleep(10);
  }
}

}  // namespace hc::test
