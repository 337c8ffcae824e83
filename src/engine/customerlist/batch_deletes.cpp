/*
 * Deletes customers in batches, each run through runBatchTool with its needed rights and year
 * conditions. Deleting current customers or archived rows also removes their payment, arrears and
 * area-change rows while the payment lock is held. Current deletions also drop lookup codes and
 * write the run log.
 */
#include "engine/customerlist/batch_deletes.h"

#include <QMap>

#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "engine/lookup/lookup_codes.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"

namespace hc {
namespace {

// The chosen addresses travel as one bound list; none is pasted into the text.
QString chosen(const Database& db) { return u" 联系地址 in ("_qs + db.dialect().textListSelect(u"地址列表"_qs) + u')'; }

QVariantMap chosenParams(QStringList addresses) {
  // Duplicates are removed before the list is bound as a single value.
  addresses.removeDuplicates();
  return {{u"地址列表"_qs, Dialect::textListValue(addresses)}};
}

const QString kNoneChosen = u"请先在列表中选择要删除的客户"_qs;

}  // namespace

BatchResult deleteChosenCustomers(Database& db, const QStringList& addresses, const Session& s) {
  // With nothing chosen, the message is returned and the database is never touched.
  if (addresses.isEmpty()) return {kNoneChosen};
  return runBatchTool(db, s, {.needsNoYear = true, .needsDeleteRight = true}, [&] {
    AdvisoryLock paymentLock(db, LockKey::Payment);  // payments go too
    const QVariantMap p = chosenParams(addresses);
    const QString in = chosen(db);
    // Without a current year only what was stored without one belongs to the customer now.
    db.exec(u"delete from 交费明细表 where coalesce(交费年度,'')='' and"_qs + in, p);
    db.exec(u"delete from 欠费明细表 where coalesce(交费年度,'')='' and"_qs + in, p);
    db.exec(u"delete from 面积变更记录 where coalesce(变更年度,'')='' and"_qs + in, p);
    // This reads the rows it logs from 客户资料, so it must run before the final delete removes them.
    logOncePerRow(db, s, u"成批删除客户资料"_qs, u"from 客户资料 where"_qs + in, p);
    deleteLookupCodesWhere(db, in, p);
    // The count returned is the number of customer rows deleted.
    return db.exec(u"delete from 客户资料 where"_qs + in, p);
  });
}

BatchResult deleteChosenArchivedRows(Database& db, const QList<ArchivedRowKey>& rows, const Session& s) {
  QMap<QString, QStringList> byYear;  // few years, many addresses: one set of statements per year
  // Rows are grouped by year. For example, (2022,A), (2023,B) and (2022,C) become 2022 with [A,C]
  // and 2023 with [B], so there are two passes.
  for (const ArchivedRowKey& r : rows) byYear[r.year].append(r.address);
  if (byYear.isEmpty()) return {kNoneChosen};
  // Unlike the current-year tools, this one does not need needsNoYear, because archived rows
  // belong to years that are already closed.
  return runBatchTool(db, s, {.needsDeleteRight = true}, [&] {
    AdvisoryLock paymentLock(db, LockKey::Payment);
    const QString in = chosen(db);
    int deleted = 0;
    for (auto year = byYear.cbegin(); year != byYear.cend(); ++year) {
      QVariantMap p = chosenParams(year.value());
      p.insert(u"年度"_qs, year.key());
      db.exec(u"delete from 交费明细表 where 交费年度=:年度 and"_qs + in, p);
      db.exec(u"delete from 欠费明细表 where 交费年度=:年度 and"_qs + in, p);
      // Only rows of 历史客户资料 are counted in the result; dependent rows are not.
      deleted += db.exec(u"delete from 历史客户资料 where 年度=:年度 and"_qs + in, p);
      db.exec(u"delete from 面积变更记录 where 变更年度=:年度 and"_qs + in, p);
    }
    // A whole batch writes one log entry, not one per row.
    writeRunLog(db, s.yonghuming, u"符合条件成批删除"_qs);
    return deleted;
  });
}

BatchResult clearAllCustomers(Database& db, const Session& s) {
  return runBatchTool(db, s, {.needsNoYear = true, .needsDeleteRight = true}, [&] {
    writeRunLog(db, s.yonghuming, u"清空客户资料"_qs);
    // "1=1" as the condition removes every lookup code along with all the customers.
    deleteLookupCodesWhere(db, u"1=1"_qs, {});
    return db.exec(u"delete from 客户资料"_qs);
  });
}

}  // namespace hc
