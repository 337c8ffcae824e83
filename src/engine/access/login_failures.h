#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

namespace hc {

class Database;

// Failed log-ins are rows of the run log (行为 "登录失败", the name tried, the
// workstation in 备注), so every workstation counts the same failures. Five
// failures of one name within ten minutes, with no log-in of that name since,
// make the next try wait; the wait grows with each further failure up to 30 s.

// The wait after `failures` counted failures (zero below five).
std::chrono::seconds waitAfterFailures(int failures);

// How long a try of `name` at `now` must still wait (zero: it may be checked).
std::chrono::seconds loginWait(Database& db, const QString& name, const QDateTime& now);

// What a refused try is told.
QString loginWaitText(std::chrono::seconds wait);

// Writes the failure of `name` from `workstation`; nothing about the password.
void recordFailedLogin(Database& db, const QString& name, const QString& workstation, const QDateTime& now);

// This computer as the run log names it.
QString thisWorkstation();

}  // namespace hc
