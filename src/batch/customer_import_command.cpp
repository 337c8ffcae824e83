// excel文件成批导入 of the customer list, for scripts: the same engine import,
// so the same checks, messages and rights as the window.

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "batch/batch_run.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/customerlist/customer_import.h"

namespace hc::batch {
namespace {

// The window's option boxes; its default computes the heating fee.
AddressOptions addressOptionsOf(const BatchArgs& a) {
  // Each --address value sets at most one of the three layout flags by exact match; any other
  // value, including an empty one, leaves all three false.
  AddressOptions o;
  o.districtBuildingRoom = a.address == u"district-building-room";
  o.districtBuildingUnitRoom = a.address == u"district-building-unit-room";
  o.districtBuildingUnitFloorRoom = a.address == u"district-building-unit-floor-room";
  o.addWords = a.addressWords;
  // The heating fee is computed unless --heating-fee-as-given is present.
  o.computeHeatingFee = !a.heatingFeeAsGiven;
  return o;
}

QString kindName(CustomerImportOutcome::Kind kind) {
  switch (kind) {
    case CustomerImportOutcome::Kind::Imported: return u"imported"_qs;
    case CustomerImportOutcome::Kind::Refused: return u"refused"_qs;
    case CustomerImportOutcome::Kind::Failed: return u"failed"_qs;
  }
  // This is reached only for a value outside the three kinds listed.
  return {};
}

QJsonObject asJson(const CustomerImportOutcome& out, const QString& summary) {
  QJsonArray refusals;
  for (const RowRefusal& r : out.refusals) refusals.append(QJsonObject{{u"row"_qs, r.sheetRow}, {u"reason"_qs, r.reason}});
  return {{u"result"_qs, kindName(out.kind)},
          {u"imported"_qs, out.imported},
          {u"refusals"_qs, refusals},
          {u"summary"_qs, summary}};
}

}  // namespace

CommandResult runCustomerImport(BatchContext& c) {
  // A relative operand is resolved against the current directory, so messages and the engine see
  // the full path.
  const QString path = QFileInfo(c.args.operands[0]).absoluteFilePath();
  if (!QFileInfo(path).isFile()) return errorOf(kFailure, u"文件 %1 不存在"_qs.arg(path));
  const CustomerImportProgress progress = [&c](const QString& stage, int done, int total) {
    c.console.progress(stage, done, total);
  };
  // --history selects the history workbook import, which takes no address options.
  const CustomerImportOutcome out =
      c.args.history ? importHistoryCustomers(c.data.main(), path, session(), progress)
                     : importCurrentYearCustomers(c.data.main(), path, addressOptionsOf(c.args), session(), progress);
  const QString line = out.kind == CustomerImportOutcome::Kind::Imported
                           ? u"已经成功导入："_qs + QString::number(out.imported) + u"条"_qs
                           : out.message;
  // With --json the row refusals go inside the JSON object; otherwise each reason is printed as
  // its own standard-output line.
  if (c.args.json)
    c.console.json(asJson(out, line));
  else
    for (const RowRefusal& r : out.refusals) c.console.summary(r.reason);
  switch (out.kind) {
    case CustomerImportOutcome::Kind::Imported: return summaryOf(kDone, line);
    case CustomerImportOutcome::Kind::Refused:
      // A refusal with no row list and no JSON becomes an error, so its message goes to standard
      // error; otherwise it stays a summary, and the exit code is kRefused either way.
      return out.refusals.isEmpty() && !c.args.json ? errorOf(kRefused, line) : summaryOf(kRefused, line);
    case CustomerImportOutcome::Kind::Failed: return errorOf(kFailure, line);
  }
  return errorOf(kFailure, line);
}

}  // namespace hc::batch
