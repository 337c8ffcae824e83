/*
 * Issues and replaces households' lookup codes, writing only their hashes to 查询码 under the
 * CustomerRows write lock. Codes are made and hashed before the lock is taken, because hashing is
 * slow; the lock callback then checks the operator's right and the household again before deleting
 * or inserting. The operator variants and the plain ones share renew and issueMissing and differ
 * only in the Operator passed, whose refusal, log and delivery hooks do nothing by default.
 * receiptLookupCode gives a household its code once and afterwards only says that one was issued,
 * since the clear code is never stored.
 */
#include "engine/lookup/lookup_codes.h"

#include <QDateTime>
#include <QSet>
#include <algorithm>
#include <functional>
#include <thread>
#include <vector>

#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "engine/customers/customer_rights.h"
#include "engine/lookup/lookup_code_hash.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/iso_date.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

bool isCustomer(Database& db, const QString& address) {
  return db.scalar(u"select 1 from 客户资料 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}}).isValid();
}

QStringList addressesWithoutCode(Database& db) {
  QStringList out;
  // Only non-empty addresses without a 查询码 row, in address order, which is the order issueMissing
  // returns its codes in.
  for (const QVariantList& r : db.select(u"select c.联系地址 from 客户资料 c where not exists "
                                         "(select 1 from 查询码 q where q.联系地址=c.联系地址) "
                                         "and coalesce(c.联系地址,'')<>'' order by c.联系地址"_qs)
                                   .rows)
    out.append(r[0].toString());
  return out;
}

// Pairs the clear code with its stored hash, so the lock callback only has to insert.
struct Hashed {
  IssuedLookupCode issued;
  QString hash;
};

// New codes and their hashes for `addresses`, the hashing spread over the cores.
std::vector<Hashed> hashNewCodes(const QStringList& addresses) {
  std::vector<Hashed> out(static_cast<size_t>(addresses.size()));
  // hardware_concurrency may report 0; the clamp keeps between 1 and 16 workers.
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
  auto work = [&](size_t first) {
    // Worker w takes the indices w, w+workers and so on; with 4 workers, worker 1 fills 1, 5, 9.
    // No two threads write the same slot, and `out` is sized beforehand so it never reallocates.
    for (size_t i = first; i < out.size(); i += workers) {
      const QString code = newLookupCode();
      out[i] = {{addresses[static_cast<qsizetype>(i)], code}, hashLookupCode(code)};
    }
  };
  std::vector<std::thread> threads;
  // No more threads than rows; the calling thread does stripe 0 itself, so a single address starts
  // no thread.
  for (size_t w = 1; w < workers && w < out.size(); ++w) threads.emplace_back(work, w);
  work(0);
  for (std::thread& t : threads) t.join();
  return out;
}

void insertCodes(Database& db, const QList<QVariantList>& rows) {
  const Dialect& d = db.dialect();
  // All rows go in one statement as a single JSON parameter that the dialect unpacks into address
  // and hash, each with the same time.
  db.exec(u"insert into 查询码 (联系地址, 摘要, 生成时间) select "_qs + d.jsonRowsText(0) + u", "_qs +
              d.jsonRowsText(1) + u", :时间 from "_qs + d.jsonRowsFrom(u"行"_qs),
          {{u"时间"_qs, isoDateTime(QDateTime::currentDateTime())}, {u"行"_qs, Dialect::jsonRowsValue(rows)}});
}

// What an operator's write asks first under the lock (empty: go on), and what it logs.
struct Operator {
  // The defaults refuse nothing, log nothing and deliver successfully; the variants without a
  // Session use them.
  std::function<QString()> refusal = [] { return QString(); };
  std::function<void(const QString& detail)> log = [](const QString&) {};
  LookupCodeDelivery deliver = [](const QList<IssuedLookupCode>&) { return QString(); };
};

Operator operatorOf(Database& db, const Session& s, const QString& action) {
  // db and the session are captured by reference, so the Operator must not outlive the caller's
  // objects; the action is copied.
  return {[&db, &s] { return customerRightRefusal(db, s, CustomerRowsOf::CurrentYear, CustomerWrite::Edit); },
          [&db, &s, action](const QString& detail) { writeRunLog(db, s.yonghuming, action, detail); }};
}

std::optional<QString> renew(Database& db, const QString& address, const Operator& op, QString* error) {
  const QString code = newLookupCode();
  const QString hash = hashLookupCode(code);  // before the lock: it takes a while
  try {
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      // The right is asked inside the lock, so it is checked against the state the write sees.
      if (QString refused = op.refusal(); !refused.isEmpty()) return refused;
      if (address.isEmpty() || !isCustomer(db, address)) return kNoSuchHousehold + address;
      // Delete then insert replaces any old code; an address without one just gets its first.
      db.exec(u"delete from 查询码 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}});
      insertCodes(db, {{address, hash}});
      op.log(address);
      return {};
    });
    // An empty text from the callback means the write went through; any other text is a refusal
    // and goes to `error`.
    if (refusal.isEmpty()) return code;
    if (error) *error = refusal;
  } catch (const DbError& e) {
    if (error) *error = u"更换查询码失败："_qs + e.message();
  }
  return std::nullopt;
}

QList<IssuedLookupCode> issueMissing(Database& db, const Operator& op, QString* error) {
  QList<IssuedLookupCode> issued;
  try {
    const std::vector<Hashed> hashed = hashNewCodes(addressesWithoutCode(db));
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      issued.clear();  // a retry starts again
      if (QString refused = op.refusal(); !refused.isEmpty()) return refused;
      // Another workstation may have added or removed households or codes meanwhile.
      const QStringList still = addressesWithoutCode(db);
      const QSet<QString> missing(still.cbegin(), still.cend());
      QList<QVariantList> rows;
      for (const Hashed& h : hashed) {
        // A household that got a code meanwhile or was removed is skipped; one added meanwhile is
        // not in `hashed` and waits for the next run.
        if (!missing.contains(h.issued.address)) continue;
        rows.append({h.issued.address, h.hash});
        issued.append(h.issued);
      }
      if (!rows.isEmpty()) insertCodes(db, rows);
      // The count is logged even when it is zero.
      op.log(u"%1户"_qs.arg(issued.size()));
      // A non-empty text from deliver becomes the refusal, which rolls the insert back.
      return op.deliver(issued);
    });
    if (!refusal.isEmpty()) {
      // Nothing was written, so no codes are returned.
      issued.clear();
      if (error) *error = refusal;
    }
  } catch (const DbError& e) {
    issued.clear();
    if (error) *error = u"生成查询码失败："_qs + e.message();
  }
  return issued;
}

}  // namespace

std::optional<QString> renewLookupCode(Database& db, const QString& address, QString* error) {
  return renew(db, address, {}, error);
}

std::optional<QString> renewLookupCode(Database& db, const QString& address, const Session& session,
                                       QString* error) {
  return renew(db, address, operatorOf(db, session, u"更换查询码"_qs), error);
}

QList<IssuedLookupCode> issueMissingLookupCodes(Database& db, QString* error) { return issueMissing(db, {}, error); }

QList<IssuedLookupCode> issueMissingLookupCodes(Database& db, const Session& session, const LookupCodeDelivery& deliver,
                                                QString* error) {
  Operator op = operatorOf(db, session, u"生成查询码"_qs);
  op.deliver = deliver;
  return issueMissing(db, op, error);
}

QString receiptLookupCode(Database& db, const QString& address) {
  if (address.isEmpty()) return {};
  try {
    // Checking before hashing spares the hashing cost for a household that already has a code.
    if (hasLookupCode(db, address)) return kLookupCodeIssuedText;
    const QString code = newLookupCode();
    const QString hash = hashLookupCode(code);
    const QString refusal = writeUnderLock(db, LockKey::CustomerRows, [&]() -> QString {
      // "-" only marks an unknown address and is turned into an empty result below.
      if (!isCustomer(db, address)) return u"-"_qs;
      // Another workstation may have printed a receipt for it meanwhile.
      if (hasLookupCode(db, address)) return kLookupCodeIssuedText;
      insertCodes(db, {{address, hash}});
      return {};
    });
    if (refusal.isEmpty()) return code;
    return refusal == kLookupCodeIssuedText ? refusal : QString();
  } catch (const DbError&) {
    // A database failure gives an empty text, so the receipt still prints.
    return {};
  }
}

bool hasLookupCode(Database& db, const QString& address) {
  return db.scalar(u"select 1 from 查询码 where 联系地址=:联系地址"_qs, {{u"联系地址"_qs, address}}).isValid();
}

void deleteLookupCodesWhere(Database& db, const QString& where, const QVariantMap& params) {
  // `where` goes into the statement as given; only its values are bound through `params`.
  db.exec(u"delete from 查询码 where "_qs + where, params);
}

}  // namespace hc
