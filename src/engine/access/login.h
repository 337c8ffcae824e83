#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>

#include "engine/access/login_failures.h"

namespace hc {

class Database;
struct Session;

// What the log-in prepares after the credentials are accepted.

// Where and when a log-in is tried (tests set the clock).
struct LoginPlace {
  QString workstation = thisWorkstation();
  QDateTime now = QDateTime::currentDateTime();
};

struct LoginResult {
  bool accepted = false;
  // Too many failures of this name: the try was refused unchecked; the next
  // one may come after this wait.
  std::chrono::seconds wait{0};
  explicit operator bool() const { return accepted; }
};

// Fills yonghuming (from the matched row), quanxian and right1 … right9, and
// writes the run-log row "登录". A wrong name or password changes nothing but
// the run-log row "登录失败"; a name that must still wait is not checked at all.
LoginResult logIn(Database& db, const QString& name, const QString& password, Session& s,
                  const LoginPlace& place = {});

// The current charge year of 当前收费年度 (empty when none is set).
QString readCurrentYear(Database& db);

// The counts the normalisation reports.
struct NormalisationCounts {
  int markedNotOwing = 0;  // 处理数据方式一
  int markedOwing = 0;     // 处理数据方式二
};

// Mends old data in one transaction: NULL amounts to 0, NULL statuses and area
// names, stale area-change records, the owing flags, missing standards, areas
// and districts of fee items and payments. A failure rolls everything back.
NormalisationCounts normaliseOldData(Database& db, const QString& currentYear);

// The charging settings of 收费其他设置 and the late-fee formula of 滞纳金公式,
// with the defaults of empty values.
void loadChargingSettings(Database& db, Session& s);
void loadLateFeeFormula(Database& db, Session& s);

}  // namespace hc
