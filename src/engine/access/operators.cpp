/*
 * Reads and changes operator rows of 登陆. Lookups go through kSelectColumns and rowFrom, neither of
 * which reads 密码. Every change to operators runs through writeOperators. Under the master-data
 * lock it rechecks the actor's stored 权限管理 right, runs the change, and turns a taken unique name
 * into kNameTaken. lastRightsManager keeps the last operator with 权限管理 from being deleted or
 * stripped of it, and checkCredentials rewrites a clear stored password as a hash after a match.
 */
#include "engine/access/operators.h"

#include "engine/access/password_hash.h"
#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/schema_install.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

const QString kSelectColumns =
    u"select id, 用户, 权限, right1, right2, right3, right4, right5, right6, right7, right8, right9 from 登陆 "_qs;

OperatorRow rowFrom(const QVariantList& r) {
  OperatorRow row;
  row.id = r.value(0).toLongLong();
  row.name = r.value(1).toString();
  row.scope = r.value(2).toString();
  // Columns 3 to 11 become right1 to right9, always nine entries.
  for (int i = 3; i < 12; ++i) row.rights.append(r.value(i).toString());
  return row;
}

// Only the first row counts, so the caller's query order decides which operator a shared name
// yields.
std::optional<OperatorRow> firstRow(const ResultTable& t) {
  if (t.rows.isEmpty()) return std::nullopt;
  return rowFrom(t.rows.first());
}

QString storedPassword(Database& db, qint64 id) {
  return db.scalar(u"select 密码 from 登陆 where id=:id"_qs, {{u"id"_qs, id}}).toString();
}

void storePassword(Database& db, qint64 id, const QString& password) {
  db.exec(u"update 登陆 set 密码=:密码 where id=:id"_qs, {{u"密码"_qs, hashPassword(password)}, {u"id"_qs, id}});
}

const QString kNameTaken = u"此用户名已经存在！！"_qs;

// Runs `work` (returning its refusal, empty to commit) in one transaction under
// the master-data lock, so what it checks (a free name, another rights
// manager) still holds when it writes, whatever other workstations do. The
// unique index on the name refuses a name taken meanwhile.
template <class Work>
QString writeOperators(Database& db, const QString& actor, Work&& work) {
  // The actor's right is read from 登陆 inside the lock, not from the session, so a right removed at
  // another workstation already counts.
  return writeUnderLock(db, LockKey::MasterData, [&]() -> QString {
    if (auto noRight = storedRightRefusal(db, actor, kRightsManagementColumn, kRightsManagementPosition))
      return *noRight;
    QString refusal;
    // A taken-key message from refuseTakenKey replaces whatever the work itself returned.
    const QString taken = refuseTakenKey(kNameTaken, [&] { refusal = work(); });
    return taken.isEmpty() ? refusal : taken;
  });
}

bool managesRights(const QString& rightText) { return grants(rightText, kRightsManagementPosition); }

// Whether `row` is the only operator left with 权限管理.
bool lastRightsManager(Database& db, const OperatorRow& row) {
  // Right columns are numbered from 1, the rights list from 0.
  if (!managesRights(row.rights.value(kRightsManagementColumn - 1))) return false;
  // Any other operator whose text grants the position means this one is not the last.
  const ResultTable others =
      db.select(u"select right%1 from 登陆 where id<>:id"_qs.arg(kRightsManagementColumn), {{u"id"_qs, row.id}});
  for (const QVariantList& r : others.rows)
    if (managesRights(r.value(0).toString())) return false;
  return true;
}

QString lastRightsManagerRefusal(const QString& name, const QString& what) {
  return u"“%1”是唯一有“权限管理”权限的操作员，%2，否则将没有人能再设置权限！！"_qs.arg(name, what);
}

}  // namespace

QStringList operatorNames(Database& db) {
  QStringList names;
  for (const QVariantList& r : db.select(u"select 用户 from 登陆 order by id"_qs).rows) names.append(r.value(0).toString());
  return names;
}

std::optional<OperatorRow> findOperator(Database& db, const QString& name) {
  return firstRow(db.select(kSelectColumns + u"where 用户=:用户 order by id"_qs, {{u"用户"_qs, name}}));
}

std::optional<OperatorRow> findOperatorById(Database& db, qint64 id) {
  return firstRow(db.select(kSelectColumns + u"where id=:id"_qs, {{u"id"_qs, id}}));
}

QStringList scopeChoices(Database& db) {
  QStringList out{u"总部"_qs};
  for (const QVariantList& r : db.select(u"select 区域 from 区域 order by 排序编号, 区域"_qs).rows)
    out.append(r.value(0).toString());
  return out;
}

QString addOperator(Database& db, const QString& name, const QString& password, const QString& repeat,
                    const QString& scope, const Session& session) {
  if (name.isEmpty()) return u"请输入用户名"_qs;
  if (password.isEmpty()) return u"请输入密码"_qs;
  if (password != repeat) return u"两次密码输入的不一致！！"_qs;
  QVariantMap p{{u"用户"_qs, name}, {u"密码"_qs, hashPassword(password)}, {u"权限"_qs, scope}};
  // A new operator gets fullRights in all nine right columns.
  for (int i = 1; i <= 9; ++i) p.insert(u"right%1"_qs.arg(i), fullRights());
  return writeOperators(db, session.yonghuming, [&]() -> QString {
    // The name is checked again under the lock, where no other workstation can take it between
    // check and insert.
    if (findOperator(db, name)) return kNameTaken;
    db.exec(u"insert into 登陆 (用户,密码,权限,right1,right2,right3,right4,right5,right6,right7,right8,right9) "
            "values (:用户,:密码,:权限,:right1,:right2,:right3,:right4,:right5,:right6,:right7,:right8,:right9)"_qs,
            p);
    return {};
  });
}

QString editOperator(Database& db, qint64 id, const QString& name, const QString& password, const QString& repeat,
                     const QString& scope, Session& session) {
  if (password != repeat) return u"两次密码输入的不一致！！"_qs;
  if (scope.isEmpty()) return u"请选择权限！！"_qs;
  QString formerName;
  const QString refusal = writeOperators(db, session.yonghuming, [&]() -> QString {
    const std::optional<OperatorRow> current = findOperatorById(db, id);
    // A vanished operator is refused before the empty name is.
    if (!current) return u"该操作员已不存在"_qs;
    if (name.isEmpty()) return u"请输入用户名"_qs;
    const std::optional<OperatorRow> sameName = findOperator(db, name);
    // Keeping the operator's own name is not a clash.
    if (sameName && sameName->id != id) return kNameTaken;
    QVariantMap p{{u"用户"_qs, name}, {u"权限"_qs, scope}, {u"id"_qs, id}};
    QString sets = u"用户=:用户 ,权限=:权限"_qs;
    if (!password.isEmpty()) {
      sets += u",密码=:密码"_qs;
      p.insert(u"密码"_qs, hashPassword(password));
    }
    db.exec(u"update 登陆 set %1 where id=:id"_qs.arg(sets), p);
    // Set only after a write, so the session is renamed only on success and only for the operator
    // it belongs to.
    formerName = current->name;
    return {};
  });
  if (refusal.isEmpty() && formerName == session.yonghuming) session.yonghuming = name;
  return refusal;
}

QString deleteOperator(Database& db, const QString& name, const Session& session, bool* deleted) {
  if (deleted) *deleted = false;
  // Self-deletion is refused by name, before the lock is taken.
  if (name == session.yonghuming) return u"不能删除自己"_qs;
  bool gone = false;
  const QString refusal = writeOperators(db, session.yonghuming, [&]() -> QString {
    const std::optional<OperatorRow> row = findOperator(db, name);
    // No such operator: no refusal, and deleted stays false.
    if (!row) return {};
    if (lastRightsManager(db, *row)) return lastRightsManagerRefusal(name, u"不能删除"_qs);
    gone = db.exec(u"delete from 登陆 where id=:id"_qs, {{u"id"_qs, row->id}}) > 0;
    return {};
  });
  if (deleted) *deleted = gone && refusal.isEmpty();
  return refusal;
}

QString writeRights(Database& db, const QString& user, const RightCategory& category, const QList<bool>& ticks,
                    const Session& session) {
  const QString column = u"right%1"_qs.arg(category.column);
  const QString text = rightTextFromTicks(ticks);
  return writeOperators(db, session.yonghuming, [&]() -> QString {
    // The last-manager guard applies only when the new text takes away 权限管理 in its own column.
    if (category.column == kRightsManagementColumn && !managesRights(text)) {
      const std::optional<OperatorRow> row = findOperator(db, user);
      if (row && lastRightsManager(db, *row)) return lastRightsManagerRefusal(user, u"不能取消这项权限"_qs);
    }
    // Updates every row with this name; the column name serves as the placeholder name too.
    db.exec(u"update 登陆 set %1=:%1 where 用户=:用户"_qs.arg(column), {{column, text}, {u"用户"_qs, user}});
    return {};
  });
}

QString changePassword(Database& db, const QString& user, const QString& oldPassword, const QString& newPassword,
                       const QString& confirmation) {
  if (newPassword.isEmpty()) return u"新密码不能为空！！"_qs;
  if (newPassword != confirmation) return u"两次输入的密码不相同！！"_qs;
  // The right is read as stored for this user, not from a session.
  if (auto noRight = storedRightRefusal(db, user, kPasswordChangeColumn, kPasswordChangePosition)) return *noRight;
  const std::optional<OperatorRow> row = checkCredentials(db, user, oldPassword);
  if (!row) return u"原密码错误！！"_qs;
  storePassword(db, row->id, newPassword);
  return {};
}

std::optional<OperatorRow> checkCredentials(Database& db, const QString& name, const QString& password) {
  const ResultTable rows = db.select(kSelectColumns + u"where 用户=:用户"_qs, {{u"用户"_qs, name}});
  // A name that two operators share (data older than the unique index) names nobody.
  if (rows.rowCount() != 1) return std::nullopt;
  OperatorRow row = rowFrom(rows.rows.first());
  const QString stored = storedPassword(db, row.id);
  if (!verifyPassword(stored, password)) return std::nullopt;
  if (!isPasswordHash(stored)) storePassword(db, row.id, password);  // carried over in the clear
  return row;
}

bool initialPasswordStillWorks(Database& db, const QString& initialPassword) {
  // Exactly one admin row must exist and accept the password.
  const ResultTable rows = db.select(u"select 密码 from 登陆 where 用户=:用户"_qs, {{u"用户"_qs, u"admin"_qs}});
  return rows.rowCount() == 1 && verifyPassword(rows.rows.first().value(0).toString(), initialPassword);
}

}  // namespace hc
