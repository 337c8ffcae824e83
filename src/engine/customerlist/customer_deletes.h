#pragma once

#include <QString>

namespace hc {

class Database;

// Deletes one current customer of the charge year `year`, in one transaction
// under the payment lock. While the year is not archived yet, a customer who
// has paid in it is refused ("该客户…年度已经收费，不能删除"); otherwise his fee
// items (but the property fee) and payments of the year go with him. Once the
// year is archived, items and payments stay. The run log gets
// "单一删除客户资料" with "地址:…,年度:…". Returns the refusal, or empty once deleted.
QString deleteCurrentCustomer(Database& db, const QString& address, const QString& year);

// Deletes an archived customer row of `year` with that year's fee items (but the
// property fee) and payments, and logs "单一删除历史客户资料"; one transaction.
// Returns the refusal, or empty once deleted.
QString deleteHistoryCustomer(Database& db, const QString& address, const QString& year);

}  // namespace hc
