/*
 * Re-keys a household from one 联系地址 to another across every address-keyed table.
 * changeCustomerAddress checks the input first. Under the customer-rows lock it confirms the old
 * customer still exists and that no table already holds the new address, then updates each table
 * and logs the change. A database error comes back as a failure carrying its message.
 */
#include "engine/customers/address_change.h"

#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {

const QStringList& addressKeyedTables() {
  static const QStringList tables{u"交费明细表"_qs,   u"欠费明细表"_qs, u"历史客户资料"_qs,    u"面积变更记录"_qs,
                                  u"预收剩余表"_qs,   u"预收冲减记录"_qs, u"欠费调整记录"_qs, u"结清欠费记录"_qs,
                                  u"查询码"_qs,       u"客户资料"_qs};
  return tables;
}

namespace {

// One row is enough, and the limit ends the search at the first.
bool hasRows(Database& db, const QString& table, const QString& address) {
  return db.scalar(u"select 1 from "_qs + table + u" where 联系地址=:a limit 1"_qs, {{u"a"_qs, address}}).isValid();
}

// Why the new address cannot take the customer's rows, or empty.
QString newAddressTaken(Database& db, const QString& address) {
  // 客户资料 is checked first so that a taken customer address gets its own message before the general
  // per-table one.
  if (hasRows(db, u"客户资料"_qs, address)) return u"修改后的地址在客户资料里已经存在了"_qs;
  for (const QString& table : addressKeyedTables())
    if (hasRows(db, table, address)) return u"修改后的地址在%1里已有记录，不能把两户的数据合在一起"_qs.arg(table);
  return {};
}

}  // namespace

AddressChangeOutcome changeCustomerAddress(Database& db, const QString& oldAddress, const QString& newAddress,
                                           const Session& s) {
  using Kind = AddressChangeOutcome::Kind;
  // Only the new address is trimmed; the old one is compared and matched exactly as given.
  const QString target = newAddress.trimmed();
  if (target.isEmpty()) return {Kind::Refused, u"请输入修改后地址"_qs};
  if (target == oldAddress) return {Kind::Refused, u"修改后地址与原客户地址相同"_qs};
  try {
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      // This is checked inside the lock, so a change made by another station after the list was
      // shown is caught.
      if (!hasRows(db, u"客户资料"_qs, oldAddress))
        return u"原客户地址在客户资料里已经不存在了（可能已被其他工作站修改或删除）"_qs;
      if (const QString taken = newAddressTaken(db, target); !taken.isEmpty()) return taken;
      const QVariantMap key{{u"联系地址1"_qs, oldAddress}, {u"联系地址2"_qs, target}};
      // The updates follow the order of addressKeyedTables, so 客户资料 is updated last.
      for (const QString& table : addressKeyedTables())
        db.exec(u"update "_qs + table + u" set 联系地址=:联系地址2 where 联系地址=:联系地址1"_qs, key);
      writeRunLog(db, s.yonghuming, u"地址变更"_qs, u"从："_qs + oldAddress + u"改成："_qs + target);
      return {};
    });
    if (!refusal.isEmpty()) return {Kind::Refused, refusal};
    return {Kind::Done, {}};
  } catch (const DbError& e) {
    return {Kind::Failed, u"地址变更失败："_qs + e.message()};
  }
}

}  // namespace hc
