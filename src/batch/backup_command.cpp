#include <QFileInfo>

#include "batch/batch_run.h"
#include "engine/admin/data_backup.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "platform/files/write_target.h"

namespace hc::batch {

// 数据备份 (right5 position 1): the same backup as the menu, into FILE.
CommandResult runBackup(BatchContext& c) {
  // As 登陆 holds the right now; the backup itself asks again.
  if (auto noRight = backupRightRefusal(c.data.main(), session())) return errorOf(kRefused, *noRight);
  const QString file = QFileInfo(c.args.operands[0]).absoluteFilePath();
  if (const auto refused = refusedWriteTarget(file)) return errorOf(kRefused, *refused);
  c.console.note(u"正在备份，请稍候……"_qs);
  const BackupResult r = backupData(c.data.main(), file, session());
  if (!r.ok) return errorOf(kFailure, u"备份失败："_qs + r.message);
  return summaryOf(kDone, u"备份完成：%1（%2 字节）"_qs.arg(file, QString::number(QFileInfo(file).size())));
}

}  // namespace hc::batch
