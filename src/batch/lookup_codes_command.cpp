/*
 * runLookupCodes first requires the right to edit the current year's customers. It then either
 * renews one household's code (--renew) or issues codes to every household without one and writes
 * them to a two-column workbook. In issueAll, the engine passes the new codes to a callback that
 * writes the file. A message returned by that callback comes back through error, and fileFailed
 * tells a file fault apart from a rights refusal.
 */
#include <QFileInfo>

#include "batch/batch_run.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "engine/customers/customer_rights.h"
#include "engine/lookup/lookup_codes.h"
#include "platform/files/write_target.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_writer.h"

namespace hc::batch {
namespace {

// This text serves both as the refusal wording and as the marker that recognises a rights refusal
// inside the engine's error text.
const QString kRight = u"当年客户资料修改"_qs;

// The summary goes into the run log, so a code is printed apart from it and never logged.
CommandResult renewOne(BatchContext& c) {
  QString error;
  const std::optional<QString> code = renewLookupCode(c.data.main(), c.args.renew, session(), &error);
  // An error that names a missing household or this right maps to kRefused; any other error maps
  // to kFailure.
  if (!code) return errorOf(error.startsWith(kNoSuchHousehold) || error.contains(kRight) ? kRefused : kFailure, error);
  c.console.summary(u"新查询码：%1"_qs.arg(*code));
  return summaryOf(kDone, u"已更换查询码：%1"_qs.arg(c.args.renew));
}

// The workbook is written and renamed into place before the codes are
// committed: a file that cannot be written leaves every household as it was.
CommandResult issueAll(BatchContext& c) {
  const QString path = QFileInfo(c.args.operands[0]).absoluteFilePath();
  // An existing file is refused without --force, and this is checked before any code is issued.
  if (QFileInfo::exists(path) && !c.args.force)
    return errorOf(kRefused, u"文件 %1 已经存在：要替换它请加 --force"_qs.arg(path));
  if (const auto refused = refusedWriteTarget(path)) return errorOf(kRefused, *refused);
  bool fileFailed = false;
  QString error;
  const QList<IssuedLookupCode> issued = issueMissingLookupCodes(
      c.data.main(), session(),
      [&](const QList<IssuedLookupCode>& codes) -> QString {
        // With no new codes, no file is written, which matches the "未写文件" summary below.
        if (codes.isEmpty()) return {};
        try {
          WorkbookWriter sheet(path, {{u"联系地址"_qs, WorkbookCellKind::Text, 40}, {u"查询码"_qs, WorkbookCellKind::Text, 16}},
                               u"查询码"_qs);
          for (const IssuedLookupCode& i : codes) sheet.addRow({i.address, i.code});
          sheet.save();
        } catch (const WorkbookError& e) {
          fileFailed = true;
          return e.message();
        }
        return {};
      },
      &error);
  // A file failure counts as kFailure even if its message happens to contain the right's name.
  if (!error.isEmpty()) return errorOf(error.contains(kRight) && !fileFailed ? kRefused : kFailure, error);
  if (issued.isEmpty()) return summaryOf(kDone, u"每户都已有查询码，没有生成新的查询码，未写文件"_qs);
  return summaryOf(kDone, u"已为%1户生成查询码，写入：%2"_qs.arg(QString::number(issued.size()), path));
}

}  // namespace

CommandResult runLookupCodes(BatchContext& c) {
  if (auto refused = refuseWithoutRight(kCustomerRightColumn,
                                        customerRightPosition(CustomerRowsOf::CurrentYear, CustomerWrite::Edit), kRight))
    return *refused;
  return c.args.renew.isEmpty() ? issueAll(c) : renewOne(c);
}

}  // namespace hc::batch
