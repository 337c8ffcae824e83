/*
 * Reads, saves and deletes the single gateway account row of 短信帐户, and answers whether an operator
 * may use SMS. The writes check the right stored in the database inside their transaction, while
 * maySms checks only the session.
 */
#include "engine/sms/sms_account.h"

#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/scrambler.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/locked_write.h"
#include "platform/db/transaction.h"

namespace hc {

std::optional<SmsAccount> readSmsAccount(Database& db) {
  const ResultTable t = db.select(u"select 用户名, 密码, 网关 from 短信帐户"_qs);
  if (t.rows.isEmpty()) return std::nullopt;
  const QVariantList& row = t.rows.first();
  // Only the first row counts; the password is read back through jiemi, and a row with an empty
  // user name counts as no account.
  SmsAccount account{row.value(0).toString(), jiemi(row.value(1).toString()), gatewayKindOf(row.value(2).toString())};
  if (account.user.isEmpty()) return std::nullopt;
  return account;
}

bool maySms(const Session& s) { return hasRight(s, kRightsManagementColumn, kRightsManagementPosition); }

QString noSmsRightMessage() { return u"您没有使用手机短信的权限！"_qs; }

bool storedSmsRight(Database& db, const Session& s) {
  return storedRightGranted(db, s.yonghuming, kRightsManagementColumn, kRightsManagementPosition);
}

QString saveSmsAccount(Database& db, const Session& s, const SmsAccount& account) {
  if (account.user.trimmed().isEmpty()) return u"请输入帐户名！"_qs;
  // One row, whatever two workstations do at once.
  return writeUnderLock(db, LockKey::MasterData, [&] {
    if (!storedSmsRight(db, s)) return noSmsRightMessage();
    db.exec(u"delete from 短信帐户"_qs);
    db.exec(u"insert into 短信帐户 (用户名, 密码, 网关) values (:用户名, :密码, :网关)"_qs,
            {{u"用户名"_qs, account.user.trimmed()},
             {u"密码"_qs, jiami(account.password)},
             {u"网关"_qs, gatewayKindText(account.kind)}});
    return QString();
  });
}

QString deleteSmsAccount(Database& db, const Session& s) {
  Transaction transaction(db);
  if (!storedSmsRight(db, s)) return noSmsRightMessage();
  db.exec(u"delete from 短信帐户"_qs);
  transaction.commit();
  return {};
}

}  // namespace hc
