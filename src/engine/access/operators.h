#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace hc {

class Database;
struct Session;
struct RightCategory;

// One row of 登陆. The password is never read into it.
struct OperatorRow {
  qint64 id = 0;
  QString name;
  QString scope;                 // 权限: "总部" or a region
  QStringList rights;            // right1 … right9
};

// Every operator name, in the order of the table.
QStringList operatorNames(Database& db);
std::optional<OperatorRow> findOperator(Database& db, const QString& name);
std::optional<OperatorRow> findOperatorById(Database& db, qint64 id);

// "总部" followed by every region.
QStringList scopeChoices(Database& db);

// Each returns the system's own validation message and writes nothing, or an
// empty text after the change is written. Each needs 权限管理 of the session's
// operator as 登陆 holds it when the change is written. Each runs in one transaction under
// the master-data lock; a name another workstation took meanwhile is refused
// like any taken name ("此用户名已经存在！！").
QString addOperator(Database& db, const QString& name, const QString& password, const QString& repeat,
                    const QString& scope, const Session& session);
// Name, scope and (unless empty, which keeps the current one) password change
// together. Renaming the logged-in operator renames the session too.
QString editOperator(Database& db, qint64 id, const QString& name, const QString& password, const QString& repeat,
                     const QString& scope, Session& session);
// Deletes by name; `deleted` false when there is no such operator (a category
// node). Refuses the logged-in operator with "不能删除自己" and the only
// operator left with 权限管理.
QString deleteOperator(Database& db, const QString& name, const Session& session, bool* deleted = nullptr);

// Rewrites the category's right column with one character per function.
// Refuses taking 权限管理 from the only operator left with it.
QString writeRights(Database& db, const QString& user, const RightCategory& category, const QList<bool>& ticks,
                    const Session& session);

// 修改密码: the right the password change of the logged-in operator needs.
constexpr int kPasswordChangeColumn = 4;
constexpr int kPasswordChangePosition = 1;

// The password change of the logged-in operator.
QString changePassword(Database& db, const QString& user, const QString& oldPassword, const QString& newPassword,
                       const QString& confirmation);

// Checks a log-in; on success returns the operator's row and rewrites a clear
// stored password as a hash. A name must belong to exactly one operator.
std::optional<OperatorRow> checkCredentials(Database& db, const QString& name, const QString& password);

// Whether the administrator account "admin" still accepts `initialPassword`,
// the password a new database gives it. Reads only.
bool initialPasswordStillWorks(Database& db, const QString& initialPassword);

}  // namespace hc
