/*
 * Reads the customer-type table and runs the add, change and delete of a type. Each write takes
 * the customer-rows lock and re-asks the stored right inside it. Price changes and deletes are
 * blocked once a current year exists: a change checks the session's year first and then the
 * database's, while a delete checks only the database. Adding or changing a type also reprices the
 * customers naming it through repriceCustomersOfType.
 */
#include "engine/masterdata/customer_types.h"

#include "engine/access/login.h"
#include "engine/core/session.h"
#include "engine/masterdata/customer_type_writes.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

// Column order here is the index order typeFrom reads. The trailing space lets an order or where
// clause be appended directly.
const QString kSelectTypes = u"select 客户类型, 热费标准, 开户费单价, 物业费标准 from 客户类型 "_qs;

CustomerType typeFrom(const QVariantList& row) {
  // Prices are stored as raw integers and rebuilt with Money::fromRaw; a null column reads as 0.
  return {row.value(0).toString(), Money::fromRaw(row.value(1).toLongLong()),
          Money::fromRaw(row.value(2).toLongLong()), Money::fromRaw(row.value(3).toLongLong())};
}

const QString kPricesSettled =
    u"新年度已经创建，供热标准不能改变，热费标准必须在创建新年度（生成欠费）之前确定"_qs;

}  // namespace

ResultTable customerTypeTable(Database& db) { return db.select(kSelectTypes + u"order by 客户类型"_qs); }

QList<CustomerType> customerTypes(Database& db) {
  QList<CustomerType> types;
  for (const QVariantList& row : customerTypeTable(db).rows) types.append(typeFrom(row));
  return types;
}

std::optional<CustomerType> findCustomerType(Database& db, const QString& name) {
  const ResultTable t = db.select(kSelectTypes + u"where 客户类型=:客户类型"_qs, {{u"客户类型"_qs, name}});
  if (t.rows.isEmpty()) return std::nullopt;
  // Only the first row is used should the name appear more than once.
  return typeFrom(t.rows.first());
}

// Uses the year read at log-in, so it can refuse before any lock is taken.
QString priceChangeRefusal(const Session& session) {
  return session.dangqian_niandu.isEmpty() ? QString() : kPricesSettled;
}

QString priceChangeRefusal(Database& db) {
  // Reads the current year from the database for the check made under the lock.
  return readCurrentYear(db).isEmpty() ? QString() : kPricesSettled;
}

QString addCustomerType(Database& db, const CustomerTypeInput& input, const Session& session) {
  // A blank name gets its own message before the prices are checked.
  if (input.name.trimmed().isEmpty()) return u"请输入添加的客户类型"_qs;
  const CheckedCustomerType checked = checkCustomerTypePrices(input);
  if (!checked.refusal.isEmpty()) return checked.refusal;

  return writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    if (QString noRight = customerTypeRightRefusal(db, session); !noRight.isEmpty()) return noRight;
    // Adding does not consult the current year; only changing and deleting do.
    if (customerTypeExists(db, checked.type.name)) return u"已有重复的客户类型！！"_qs;
    insertCustomerType(db, checked.type);
    // Customers may already name the type, for example after it was deleted, and get its prices
    // now.
    repriceCustomersOfType(db, checked.type.name, checked.type, session);
    return {};
  });
}

QString changeCustomerType(Database& db, const QString& oldName, const CustomerTypeInput& input,
                           const Session& session) {
  if (const QString refusal = priceChangeRefusal(session); !refusal.isEmpty()) return refusal;
  if (input.name.trimmed().isEmpty()) return u"请输入修改后的客户类型"_qs;
  const CheckedCustomerType checked = checkCustomerTypePrices(input);
  if (!checked.refusal.isEmpty()) return checked.refusal;
  const CustomerType& type = checked.type;

  return writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    if (QString noRight = customerTypeRightRefusal(db, session); !noRight.isEmpty()) return noRight;
    // The session's year was read at log-in; another workstation may have opened one since.
    if (const QString refusal = priceChangeRefusal(db); !refusal.isEmpty()) return refusal;
    if (!customerTypeExists(db, oldName)) return u"客户类型“%1”已不存在"_qs.arg(oldName);
    const bool renamed = type.name != oldName;
    // The new name is checked only when it differs, so keeping the name is not refused as its own
    // duplicate.
    if (renamed && customerTypeExists(db, type.name)) return duplicateCustomerTypeMessage(type.name);

    // The customers are found by the old name, so they get the new amounts
    // whether or not the type is renamed.
    repriceCustomersOfType(db, oldName, type, session);
    // Discount settings follow the rename so they still point at the type.
    if (renamed)
      db.exec(u"update 优惠设置 set 客户类型=:新客户类型 where 客户类型=:客户类型"_qs,
              {{u"新客户类型"_qs, type.name}, {u"客户类型"_qs, oldName}});
    // The type row is overwritten last, matched by the old name like the customers above.
    updateCustomerTypeRow(db, oldName, type);
    return {};
  });
}

QString customerTypeDeleteRefusal(Database& db, const QString& name, const Session& session) {
  // The customers of the type keep their copied prices; they are not checked.
  Q_UNUSED(name);
  Q_UNUSED(session);
  return priceChangeRefusal(db);
}

QString deleteCustomerType(Database& db, const QString& name, const Session& session, bool* deleted) {
  // Reset first, so it stays false on a refusal or when writeUnderLock throws.
  if (deleted) *deleted = false;
  int rows = 0;
  const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
    if (QString noRight = customerTypeRightRefusal(db, session); !noRight.isEmpty()) return noRight;
    if (const QString refusal = customerTypeDeleteRefusal(db, name, session); !refusal.isEmpty()) return refusal;
    // No row matching, as when another workstation deleted it first, gives 0 rows and no refusal.
    rows = db.exec(u"delete from 客户类型 where 客户类型=:客户类型"_qs, {{u"客户类型"_qs, name}});
    return {};
  });
  // True only when nothing refused and a row was actually removed.
  if (deleted) *deleted = refusal.isEmpty() && rows > 0;
  return refusal;
}

}  // namespace hc
