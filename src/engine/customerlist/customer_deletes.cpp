/*
 * Deletes a single customer row, current or archived, each in one transaction retried on conflict
 * and holding the payment advisory lock from before its checks until commit. deleteCurrentCustomer
 * checks the current-year right, that the row exists and, while the year has no archive, that
 * nothing was paid. The two archived deletes share deleteArchivedRow and differ only in the
 * refusal lambda they hand it. Every path returns a refusal text, or empty once committed.
 */
#include "engine/customerlist/customer_deletes.h"

#include "engine/access/stored_rights.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "engine/customers/customer_rights.h"
#include "engine/lookup/lookup_codes.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/conflict_retry.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "platform/money/money.h"

namespace hc {
namespace {

const QString kGone = u"没有找到该客户，可能已被其他工作站删除"_qs;

// Binds 费用名称 to 物业费 so the fee-item delete spares the property fee; the same map is also passed to
// queries that bind only the address and the year.
QVariantMap keyOf(const QString& address, const QString& year) {
  return {{u"联系地址"_qs, address}, {u"交费年度"_qs, year}, {u"费用名称"_qs, u"物业费"_qs}};
}

// The year's fee items but the property fee, and the year's payments.
void deleteItemsAndPayments(Database& db, const QVariantMap& key) {
  db.exec(u"delete from 欠费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度 and 费用名称<>:费用名称"_qs, key);
  db.exec(u"delete from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度"_qs, key);
}

// The archived row of `year` goes, once `refusal` (asked under the lock) has nothing against it.
template <class Refusal>
QString deleteArchivedRow(Database& db, const QString& address, const QString& year, Refusal&& refusal) {
  return retryOnConflict(db, [&]() -> QString {
    Transaction work(db);
    AdvisoryLock lock(db, LockKey::Payment);
    // The refusal is asked only once the lock is held, so it and the delete see one state;
    // returning here leaves the transaction uncommitted.
    if (QString refused = refusal(); !refused.isEmpty()) return refused;
    const QVariantMap key = keyOf(address, year);
    const QString row = u"历史客户资料 where 联系地址=:联系地址 and 年度=:交费年度"_qs;
    if (!db.scalar(u"select count(*) from "_qs + row, key).toLongLong()) return kGone;
    deleteItemsAndPayments(db, key);
    // The log row goes before the row delete, in the same transaction, so both commit or neither
    // does.
    xie_rizhi(db, u"单一删除历史客户资料"_qs);
    db.exec(u"delete from "_qs + row, key);
    work.commit();
    return {};
  });
}

}  // namespace

QString deleteCurrentCustomer(Database& db, const QString& address, const QString& year, const Session& session) {
  return retryOnConflict(db, [&]() -> QString {
    Transaction work(db);
    AdvisoryLock lock(db, LockKey::Payment);  // no payment slips in between the check and the delete
    if (QString noRight = customerRightRefusal(db, session, CustomerRowsOf::CurrentYear, CustomerWrite::Edit);
        !noRight.isEmpty())
      return noRight;
    const QVariantMap key = keyOf(address, year);
    if (!db.scalar(u"select count(*) from 客户资料 where 联系地址=:联系地址"_qs, key).toLongLong()) return kGone;
    // Whether any row of the year exists in 历史客户资料 decides the branch: once the year is archived,
    // its items and payments stay with the archive.
    const bool archived = db.scalar(u"select 1 from 历史客户资料 where 年度=:交费年度 limit 1"_qs, key).isValid();
    if (!archived) {
      // Payments are summed as raw Money units; with no payment rows the sum is NULL, which
      // toLongLong turns into 0, so a customer who never paid passes.
      const Money paid = Money::fromRaw(
          db.scalar(u"select CAST(sum(交费金额) AS BIGINT) from 交费明细表 where 联系地址=:联系地址 and 交费年度=:交费年度"_qs,
                    key)
              .toLongLong());
      if (!paid.isZero()) return u"该客户%1年度已经收费，不能删除"_qs.arg(year);
      deleteItemsAndPayments(db, key);
    }
    xie_rizhi(db, u"单一删除客户资料"_qs, u"地址:%1,年度:%2"_qs.arg(address, year));
    db.exec(u"delete from 客户资料 where 联系地址=:联系地址"_qs, key);
    // The lookup codes go by address alone, just as the customer row does.
    deleteLookupCodesWhere(db, u"联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}});
    work.commit();
    return {};
  });
}

QString deleteHistoryCustomer(Database& db, const QString& address, const QString& year, const Session& session) {
  return deleteArchivedRow(db, address, year, [&] {
    return customerRightRefusal(db, session, CustomerRowsOf::ArchivedYear, CustomerWrite::Edit);
  });
}

QString deleteNewAccount(Database& db, const QString& address, const QString& year, const Session& session) {
  return deleteArchivedRow(db, address, year, [&]() -> QString {
    if (auto noRight = storedRightRefusal(db, session.yonghuming, kNewAccountDeleteColumn, kNewAccountDeletePosition))
      return *noRight;
    const QVariant isNew = db.scalar(u"select 新开户 from 历史客户资料 where 联系地址=:联系地址 and 年度=:年度"_qs,
                                     {{u"联系地址"_qs, address}, {u"年度"_qs, year}});
    // A missing row gives an invalid value and passes here, leaving deleteArchivedRow to answer
    // with kGone.
    if (isNew.isValid() && isNew.toString() != u"是") return u"该客户不是新开户，不能在这里删除"_qs;
    return QString();
  });
}

}  // namespace hc
