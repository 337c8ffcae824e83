/*
 * Installs the schema into an empty database, either the main one or the workstation's scratch
 * one. installMainSchema holds one transaction and the upgrade advisory lock while it works. Under
 * them it decides by the version table 版本号 whether to install, refuses a database that holds only
 * other tables, then writes the tables, the version row, the one-row settings and the
 * administrator. The commit at the end makes all of it appear together. installScratchSchema does
 * the same checks without the lock, the settings or the administrator.
 */
#include "engine/core/schema_install.h"

#include "engine/access/password_hash.h"
#include "engine/core/schema.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

void createTables(Database& db, SchemaLocation location) {
  for (const QString& statement : createStatements(db.dialect(), location)) db.exec(statement);
}

void recordVersion(Database& db, const QString& version) {
  db.exec(u"insert into 版本号 (版本号) values (:版本号)"_qs, {{u"版本号"_qs, version}});
}

void createAdministrator(Database& db, const QString& password) {
  QVariantMap p{{u"用户"_qs, u"admin"_qs}, {u"密码"_qs, hashPassword(password)}, {u"权限"_qs, u"总部"_qs}};
  QStringList columns{u"用户"_qs, u"密码"_qs, u"权限"_qs};
  // Each of right1 to right9 gets the full twenty-character right string, so the new administrator
  // starts with every right.
  for (int i = 1; i <= 9; ++i) {
    const QString right = u"right%1"_qs.arg(i);
    columns.append(right);
    p.insert(right, fullRights());
  }
  QStringList placeholders;
  for (const QString& c : columns) placeholders.append(u':' + c);
  // Placeholders are built from the same list as the column names, so they always match:
  // ":用户,:密码,:权限,:right1,…,:right9".
  db.exec(u"insert into 登陆 (%1) values (%2)"_qs.arg(columns.join(u','), placeholders.join(u',')), p);
}

void createSingleRowSettings(Database& db) {
  // The year is bound as an empty string, which the session reads as no current charge year set.
  db.exec(u"insert into 当前收费年度 (当前收费年度) values (:年度)"_qs, {{u"年度"_qs, QString()}});
  db.exec(u"insert into 供热标准 (供热标准) values (0)"_qs);
  // Empty texts read as their defaults at log-in.
  db.exec(u"insert into 收费其他设置 (计算精度) values (:精度)"_qs, {{u"精度"_qs, u"取整"_qs}});
}

}  // namespace

QString fullRights() { return QString(20, u'1'); }

bool installMainSchema(Database& db, const QString& version, const QString& adminPassword) {
  // The check and the install hold the write lock (SQLite) or the upgrade lock
  // (PostgreSQL) together, so of two programs starting at once only one installs.
  Transaction tx(db);
  AdvisoryLock lock(db, LockKey::Upgrade);
  // A present 版本号 means some program already installed the schema, so nothing is changed and false
  // is returned.
  if (db.tableExists(u"版本号"_qs)) return false;
  // This throws before the commit, so nothing is created in a database that holds other tables.
  if (db.tableCount() > 0) throw ForeignDatabase();
  createTables(db, SchemaLocation::Main);
  recordVersion(db, version);
  createSingleRowSettings(db);
  createAdministrator(db, adminPassword);
  tx.commit();
  return true;
}

bool installScratchSchema(Database& scratch, const QString& version) {
  Transaction tx(scratch);
  if (scratch.tableExists(u"版本号"_qs)) return false;
  createTables(scratch, SchemaLocation::Scratch);
  recordVersion(scratch, version);
  tx.commit();
  return true;
}

}  // namespace hc
