/*
 * Turns failed log-ins, kept as run-log rows, into a wait before the next try. loginWait counts a
 * name's failures in the last ten minutes that came after its latest successful log-in in that
 * window. waitAfterFailures converts the count to a wait, and the time since the latest failure is
 * subtracted from it. Names are cut to the column's length both when written and when counted, so
 * long names match their own rows.
 */
#include "engine/access/login_failures.h"

#include <QSysInfo>
#include <algorithm>

#include "engine/core/run_log.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {

const QString kFailed = u"登录失败"_qs;
const QString kLoggedIn = u"登录"_qs;
constexpr int kFreeFailures = 5;
constexpr std::chrono::minutes kCountedWindow{10};
constexpr std::chrono::seconds kFirstWait{2};
constexpr std::chrono::seconds kLongestWait{30};
// 运行日志.用户名 holds 50 characters; a longer name is logged and counted cut.
constexpr int kLoggedNameLength = 50;

QString loggedName(const QString& name) { return name.left(kLoggedNameLength); }

}  // namespace

std::chrono::seconds waitAfterFailures(int failures) {
  if (failures < kFreeFailures) return std::chrono::seconds(0);
  const int doublings = std::min(failures - kFreeFailures, 8);
  // Five failures give 2 s, six 4 s, seven 8 s, eight 16 s; nine would give 32 s and are capped at
  // 30 s. The cap on doublings also bounds the shift.
  return std::min(kLongestWait, kFirstWait * (1 << doublings));
}

std::chrono::seconds loginWait(Database& db, const QString& name, const QDateTime& now) {
  // 操作时间 is compared as ISO text, from ten minutes before now.
  const QString since = isoDateTime(now.addSecs(-std::chrono::seconds(kCountedWindow).count()));
  const ResultTable t = db.select(
      // Both reads stay within the window, on the index of 操作时间.
      u"select count(*), max(操作时间) from 运行日志 where 用户名=:用户名 and 行为=:失败 and 操作时间>=:起 "
      "and 操作时间>coalesce((select max(操作时间) from 运行日志 "
      "where 用户名=:用户名2 and 行为=:登录 and 操作时间>=:起2), '')"_qs,
      {{u"用户名"_qs, loggedName(name)},
       {u"失败"_qs, kFailed},
       {u"起"_qs, since},
       {u"用户名2"_qs, loggedName(name)},
       {u"登录"_qs, kLoggedIn},
       {u"起2"_qs, since}});
  const int failures = t.rows.isEmpty() ? 0 : t.rows[0][0].toInt();
  const std::chrono::seconds full = waitAfterFailures(failures);
  if (full.count() == 0) return full;
  const QDateTime last = QDateTime::fromString(t.rows[0][1].toString(), u"yyyy-MM-dd HH:mm:ss"_qs);
  // A clock ahead of ours on another workstation never makes the wait longer than its step.
  const qint64 passed = std::max<qint64>(0, last.isValid() ? last.secsTo(now) : full.count());
  return std::chrono::seconds(std::max<qint64>(0, full.count() - passed));
}

QString loginWaitText(std::chrono::seconds wait) {
  return u"登陆失败次数过多，请%1秒后再试！"_qs.arg(wait.count());
}

void recordFailedLogin(Database& db, const QString& name, const QString& workstation, const QDateTime& now) {
  writeRunLogAt(db, loggedName(name), kFailed, u"工作站："_qs + workstation, now);
}

QString thisWorkstation() { return QSysInfo::machineHostName(); }

}  // namespace hc
