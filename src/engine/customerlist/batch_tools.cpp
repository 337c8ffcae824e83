/*
 * Shared frame of the customer list's batch tools: runBatchTool checks the right and the absence
 * of a current year under the customer-rows lock, then runs the tool's work, and logOncePerRow
 * writes the run-log rows such a tool leaves.
 */
#include "engine/customerlist/batch_tools.h"

#include <QDateTime>

#include "engine/access/login.h"
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "platform/db/locked_write.h"

namespace hc {

BatchResult runBatchTool(Database& db, const Session& s, BatchToolGuards guards, const std::function<int()>& work) {
  int rows = 0;
  const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    // Both checks run inside the locked write and return before work() runs, so a refused tool
    // writes nothing.
    if (guards.needsDeleteRight && !storedRightGranted(db, s.yonghuming, kBatchDeleteColumn, kBatchDeletePosition))
      return u"您没有成批删除客户资料的权限"_qs;
    // Read under the lock: another workstation may have created a year since the list opened.
    if (guards.needsNoYear && !readCurrentYear(db).isEmpty())
      return u"当前已有收费年度，此功能只能在没有当前年度时使用，请重新打开客户资料"_qs;
    rows = work();
    return {};
  });
  // A refusal always reports 0 rows, whatever work() set.
  return {refusal, refusal.isEmpty() ? rows : 0};
}

void logOncePerRow(Database& db, const Session& s, const QString& xingwei, const QString& fromWhere,
                   QVariantMap params) {
  params.insert(u"日志用户名"_qs, s.yonghuming);
  params.insert(u"日志行为"_qs, xingwei);
  params.insert(u"日志时间"_qs, isoDateTime(QDateTime::currentDateTime()));
  // The bound user, action and time are selected once for each row that fromWhere yields, so one
  // log row lands per matched row; the casts give the bound values a column type.
  db.exec(u"insert into 运行日志 (用户名,行为,操作时间) select CAST(:日志用户名 AS TEXT),CAST(:日志行为 AS TEXT),CAST(:日志时间 AS TEXT) "_qs + fromWhere, params);
}

}  // namespace hc
