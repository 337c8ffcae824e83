#include <QFileInfo>

#include "batch/batch_run.h"
#include "engine/admin/standalone_backup.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "platform/files/write_target.h"

namespace hc::batch {

// 数据备份 (right5 position 1): the same backup as the menu, into FILE.
CommandResult runBackup(BatchContext& c) {
  if (auto refused = refuseWithoutRight(5, 1, u"数据备份"_qs)) return *refused;
  const QString file = QFileInfo(c.args.operands[0]).absoluteFilePath();
  if (const auto refused = refusedWriteTarget(file)) return errorOf(kRefused, *refused);
  c.console.note(u"正在备份，请稍候……"_qs);
  const BackupResult r = c.data.kf().isNetwork() ? backupServerDatabase(c.data.main().settings(), file)
                                                 : backupStandaloneDatabase(c.data.main(), file);
  if (!r.ok) return errorOf(kFailure, u"备份失败："_qs + r.message);
  return summaryOf(kDone, u"备份完成：%1（%2 字节）"_qs.arg(file, QString::number(QFileInfo(file).size())));
}

}  // namespace hc::batch
