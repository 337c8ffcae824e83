#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// Deletes one current customer of the charge year `year`, in one transaction
// under the payment lock. While the year is not archived yet, a customer who
// has paid in it is refused ("该客户…年度已经收费，不能删除"); otherwise his fee
// items (but the property fee) and payments of the year go with him. Once the
// year is archived, items and payments stay. The run log gets
// "单一删除客户资料" with "地址:…,年度:…". Needs 当年客户资料修改 as 登陆 holds it.
// Returns the refusal, or empty once deleted.
QString deleteCurrentCustomer(Database& db, const QString& address, const QString& year, const Session& session);

// Deletes an archived customer row of `year` with that year's fee items (but the
// property fee) and payments, and logs "单一删除历史客户资料"; one transaction.
// Needs 历史客户资料修改 as 登陆 holds it. Returns the refusal, or empty once deleted.
QString deleteHistoryCustomer(Database& db, const QString& address, const QString& year, const Session& session);

// 新开户删除 (right2 position 6): the same delete of an archived row, for a
// row that is a new account (新开户 "是") only, with that right instead.
constexpr int kNewAccountDeleteColumn = 2;
constexpr int kNewAccountDeletePosition = 6;
QString deleteNewAccount(Database& db, const QString& address, const QString& year, const Session& session);

}  // namespace hc
