/*
 * Drives a customer import from read rows to an outcome. It clears the operator's staging rows,
 * stages the read rows, refuses everything at once when reading found faults, and otherwise
 * applies them through the staged-import layer and maps its result. Once staging has begun, the
 * staging rows are cleared on every exit, including after a database error.
 */
#include "engine/customerlist/customer_import_run.h"

#include <algorithm>

#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

const QString kFailed = u"导入失败，请重新导入"_qs;

QList<RowRefusal> databaseRefusals(const CustomerImportRun& run, const QList<RefusedRows>& refused) {
  QList<RowRefusal> out;
  for (const RefusedRows& check : refused)
    for (const QVariantList& row : check.rows.rows) out.append(run.refusalOf(check, row));
  return out;
}

CustomerImportOutcome refusedRows(QList<RowRefusal> refusals) {
  // stable_sort keeps two refusals of the same sheet row in the order they were found, a reading
  // fault ahead of a database check.
  std::stable_sort(refusals.begin(), refusals.end(),
                   [](const RowRefusal& a, const RowRefusal& b) { return a.sheetRow < b.sheetRow; });
  CustomerImportOutcome out;
  out.kind = CustomerImportOutcome::Kind::Refused;
  out.message = u"EXCEL文件中有不能导入的数据，没有导入任何数据"_qs;
  out.refusals = std::move(refusals);
  return out;
}

}  // namespace

CustomerImportOutcome importRefused(const QString& message) {
  return {CustomerImportOutcome::Kind::Refused, message, {}, 0};
}

CustomerImportOutcome importFailed(const QString& message) {
  // The fixed lead text comes first and the cause is appended, such as the workbook's error
  // message.
  return {CustomerImportOutcome::Kind::Failed, kFailed + message, {}, 0};
}

CustomerImportOutcome runCustomerImport(Database& db, const CustomerImportRun& run, const Session& session,
                                        const CustomerImportProgress& progress) {
  const QString& me = session.yonghuming;
  const QString select = u"s."_qs + run.layout.rowNumberColumn + u',' + run.checkColumns;
  auto report = [&](const QString& stage) -> ImportProgress {
    if (!progress) return {};
    // The returned callback captures progress by reference, so it must not outlive this call.
    return [&progress, stage](int done, int total) { progress(stage, done, total); };
  };
  try {
    clearStaged(db, run.layout, me);  // what an earlier run left behind
    if (run.rows.isEmpty() && run.readRefusals.isEmpty()) return importRefused(u"EXCEL文件中没有可以导入的数据"_qs);
    stageRows(db, run.layout, me, run.rows, {}, report(u"正在写入临时表"_qs));
    if (!run.readRefusals.isEmpty()) {
      // Every refusal at once: the reading's and the database's.
      QList<RowRefusal> all = run.readRefusals;
      // The database checks still run over the staged good rows, so the operator sees every fault
      // in one pass.
      all += databaseRefusals(run, checkStaged(db, run.layout, me, run.params, select));
      clearStaged(db, run.layout, me);
      return refusedRows(all);
    }
    const ImportApplication applied =
        applyStaged(db, run.layout, me, run.params, select, run.writes, report(u"正在导入"_qs));
    clearStaged(db, run.layout, me);
    if (applied.kind == ImportApplication::Kind::Applied)
      return {CustomerImportOutcome::Kind::Imported, {}, {}, applied.applied};
    // Refused rows from the apply become row refusals; otherwise the apply's message is the
    // refusal.
    if (!applied.refused.isEmpty()) return refusedRows(databaseRefusals(run, applied.refused));
    return importRefused(applied.message);
  } catch (const DbError& e) {
    try {
      clearStaged(db, run.layout, me);
    } catch (const DbError&) {
      // The next run clears them first.
    }
    return importFailed(e.message());
  }
}

QStringList refusalTexts(const CustomerImportOutcome& outcome) {
  QStringList out;
  for (const RowRefusal& r : outcome.refusals) out.append(r.reason);
  if (out.isEmpty() && !outcome.message.isEmpty()) out.append(outcome.message);
  return out;
}

}  // namespace hc
