#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// What the log-in prepares after the credentials are accepted.

// Fills yonghuming (from the matched row), quanxian and right1 … right9, and
// writes the run-log row "登录". False when the name or password is wrong;
// nothing else is changed then.
bool logIn(Database& db, const QString& name, const QString& password, Session& s);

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
