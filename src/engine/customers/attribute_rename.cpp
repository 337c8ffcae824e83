/*
 * Renames one shared customer value (station, building, unit or room) on every current and
 * archived customer row. infoOf maps the attribute to its column and label.
 * renameCustomerAttribute checks the trimmed values and then, under the customer-rows lock, either
 * counts the rows and hands a station to renameStationEverywhere with a copy of the session, or
 * updates the column in both tables. The session's scope is copied back only after the work
 * commits.
 */
#include "engine/customers/attribute_rename.h"

#include "engine/core/session.h"
#include "engine/masterdata/area_renames.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

struct AttributeInfo {
  QString column;  // the customer column holding the value
  QString label;
};

const AttributeInfo& infoOf(CustomerAttribute attribute) {
  static const AttributeInfo infos[] = {
      {u"客户地区"_qs, u"供热站名称"_qs},
      {u"大楼名称"_qs, u"大楼名称"_qs},
      {u"单元"_qs, u"单元名称"_qs},
      {u"房间号"_qs, u"房间名称"_qs},
  };
  // Indexed by the enum's value, so the entries must stay in the order Station, Building, Unit,
  // Room.
  return infos[int(attribute)];
}

// The current customers and the archive of every earlier year.
const QStringList& customerTables() {
  static const QStringList tables{u"客户资料"_qs, u"历史客户资料"_qs};
  return tables;
}

// Sums the matches over both tables. The station rename uses this to report how many rows carried
// the old name.
int customerRowsWith(Database& db, const QString& column, const QString& value) {
  int rows = 0;
  for (const QString& table : customerTables())
    rows += db.scalar(u"select count(*) from %1 where %2=:值"_qs.arg(table, column), {{u"值"_qs, value}}).toInt();
  return rows;
}

// Why the two typed values cannot be used, or empty.
QString refusalOfValues(const QString& label, const QString& from, const QString& to) {
  // Checked in this order, so an empty old value is reported before an empty new one.
  if (from.isEmpty()) return u"请输入原%1"_qs.arg(label);
  if (to.isEmpty()) return u"请输入修改后的%1"_qs.arg(label);
  if (from == to) return u"修改后名称与原%1相同"_qs.arg(label);
  return {};
}

}  // namespace

QString attributeLabel(CustomerAttribute attribute) { return infoOf(attribute).label; }

AttributeRenameOutcome renameCustomerAttribute(Database& db, CustomerAttribute attribute, const QString& oldValue,
                                               const QString& newValue, Session& session) {
  using Kind = AttributeRenameOutcome::Kind;
  const AttributeInfo& info = infoOf(attribute);
  // Trimmed before comparing: " A" and "A" count as the same and are refused.
  const QString from = oldValue.trimmed();
  const QString to = newValue.trimmed();
  if (const QString refusal = refusalOfValues(info.label, from, to); !refusal.isEmpty())
    return {Kind::Refused, refusal};
  const QString notFound = attribute == CustomerAttribute::Station
                               ? u"没有找到名为“%1”的供热站"_qs.arg(from)
                               : u"没有找到%1为“%2”的客户"_qs.arg(info.label, from);
  int rows = 0;
  // The station rename changes the session's scope; it is taken over only once committed.
  Session renamed = session;
  try {
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      // Each entry into the lambda starts from the unchanged session, so the copy carries no
      // change beyond this run.
      renamed = session;
      if (attribute == CustomerAttribute::Station) {
        // Existence is checked in 区域, not among customers, so a station no customer uses is still
        // renamed with rows 0.
        if (!db.scalar(u"select 1 from 区域 where 区域=:区域 limit 1"_qs, {{u"区域"_qs, from}}).isValid())
          return notFound;
        // Counted before the rename, while the rows still hold the old name.
        rows = customerRowsWith(db, info.column, from);
        return renameStationEverywhere(db, from, to, renamed);
      }
      rows = 0;
      for (const QString& table : customerTables())
        rows += db.exec(u"update %1 set %2=:新 where %2=:旧"_qs.arg(table, info.column),
                        {{u"新"_qs, to}, {u"旧"_qs, from}});
      // A value no customer carries is refused, and nothing is written.
      return rows == 0 ? notFound : QString();
    });
    if (!refusal.isEmpty()) return {Kind::Refused, refusal};
  } catch (const DbError& e) {
    return {Kind::Failed, u"修改失败："_qs + e.message()};
  }
  // Only the scope is taken over, and only here after a commit. On refusal or failure the caller's
  // session is left as it was.
  session.quanxian = renamed.quanxian;
  return {Kind::Done, {}, rows};
}

}  // namespace hc
