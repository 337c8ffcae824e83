#include "engine/admin/standalone_backup.h"

namespace hc {

BackupResult backupStandaloneDatabase(Database&, const QString&) {
  return {false, u"单机版备份尚未开放"_qs};
}

}  // namespace hc
