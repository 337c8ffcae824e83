#include "engine/admin/maintenance_password.h"

#include <QVariantMap>

#include "engine/access/password_hash.h"
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/run_log.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

const QString kSettingName = u"数据处理密码"_qs;
const QString kDefaultPassword = u"450618"_qs;
constexpr int kShortestPassword = 6;

QString storedHash(Database& db) {
  return db.scalar(u"select 设置值 from 系统设置 where 设置名称=:名称"_qs, {{u"名称"_qs, kSettingName}}).toString();
}

// One statement, so two workstations storing the default at once keep one row,
// and a value another workstation set in the meantime is left alone.
void storeDefaultHash(Database& db) {
  db.exec(u"insert into 系统设置 (设置名称, 设置值) values (:名称, :值) "
          "on conflict (设置名称) do update set 设置值=excluded.设置值 "
          "where 系统设置.设置值 is null or 系统设置.设置值=''"_qs,
          {{u"名称"_qs, kSettingName}, {u"值"_qs, hashPassword(kDefaultPassword)}});
}

// The stored hash, the default's once none is stored.
QString currentHash(Database& db) {
  QString stored = storedHash(db);
  if (stored.isEmpty()) {
    storeDefaultHash(db);
    stored = storedHash(db);
  }
  return stored;
}

QString newPasswordProblem(const QString& password, const QString& confirmation) {
  if (password.isEmpty()) return u"新密码不能为空！"_qs;
  if (password != confirmation) return u"两次输入的新密码不一致！"_qs;
  if (password.size() < kShortestPassword) return u"新密码至少要%1位！"_qs.arg(kShortestPassword);
  if (password == kDefaultPassword) return u"新密码不能是程序的默认密码！"_qs;
  return {};
}

}  // namespace

bool verifyMaintenancePassword(Database& db, const QString& typed) {
  // A value that is no hash (typed into the table by hand) is compared as text.
  return verifyPassword(currentHash(db), typed);
}

bool maintenancePasswordIsDefault(Database& db) { return verifyMaintenancePassword(db, kDefaultPassword); }

QString changeMaintenancePassword(Database& db, const QString& operatorName, const QString& oldPassword,
                                  const QString& newPassword, const QString& confirmation) {
  if (const QString problem = newPasswordProblem(newPassword, confirmation); !problem.isEmpty()) return problem;
  const QString newHash = hashPassword(newPassword);
  Transaction tx(db);
  if (!storedRightGranted(db, operatorName, kRightsManagementColumn, kRightsManagementPosition))
    return u"您没有权限管理的权限，不能修改维护密码！"_qs;
  const QString oldHash = currentHash(db);
  if (!verifyPassword(oldHash, oldPassword)) return u"原维护密码错误！"_qs;
  // Only the value checked above is replaced: a change made meanwhile elsewhere wins.
  const int changed = db.exec(u"update 系统设置 set 设置值=:新值 where 设置名称=:名称 and 设置值=:原值"_qs,
                              {{u"新值"_qs, newHash}, {u"名称"_qs, kSettingName}, {u"原值"_qs, oldHash}});
  if (changed != 1) return u"维护密码刚被其他工作站修改，请重新输入原密码！"_qs;
  writeRunLog(db, operatorName, u"修改维护密码"_qs);
  tx.commit();
  return {};
}

}  // namespace hc
