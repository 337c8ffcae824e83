#include "engine/admin/maintenance_password.h"

#include <QVariantMap>

#include "engine/access/password_hash.h"
#include "platform/db/database.h"

namespace hc {
namespace {

const QString kSettingName = u"数据处理密码"_qs;
const QString kDefaultPassword = u"450618"_qs;

QString storedHash(Database& db) {
  return db.scalar(u"select 设置值 from 系统设置 where 设置名称=:名称"_qs, {{u"名称"_qs, kSettingName}}).toString();
}

// One statement, so two workstations storing at once keep one row; `onlyWhenEmpty`
// leaves a value that another workstation set in the meantime alone.
void storeHash(Database& db, const QString& hash, bool onlyWhenEmpty) {
  const QString guard = onlyWhenEmpty ? u" where 系统设置.设置值 is null or 系统设置.设置值=''"_qs : QString();
  db.exec(u"insert into 系统设置 (设置名称, 设置值) values (:名称, :值) "
          "on conflict (设置名称) do update set 设置值=excluded.设置值"_qs + guard,
          {{u"名称"_qs, kSettingName}, {u"值"_qs, hash}});
}

}  // namespace

bool verifyMaintenancePassword(Database& db, const QString& typed) {
  QString stored = storedHash(db);
  if (stored.isEmpty()) {
    storeHash(db, hashPassword(kDefaultPassword), true);
    stored = storedHash(db);
  }
  // A value that is no hash (typed into the table by hand) is compared as text.
  return verifyPassword(stored, typed);
}

QString setMaintenancePassword(Database& db, const QString& password) {
  if (password.isEmpty()) return u"密码不能为空！"_qs;
  storeHash(db, hashPassword(password), false);
  return {};
}

}  // namespace hc
