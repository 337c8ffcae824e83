#pragma once

#include <QString>
#include <QStringList>

namespace hc {

// What a restore cleaned out of its copy, or why the copy cannot be used.
struct RestoreCleaning {
  QStringList dropped;  // "触发器 交费明细表_清零", "视图 v"
  QString refusal;      // empty when the copy can be restored
};

// Makes the copy `file` (not in use, writable) hold data and nothing else:
// every trigger, view, and table or index that the schema does not declare is
// dropped, since a restore takes a firm's data, never behaviour that would run
// inside this program. Then the whole file must pass integrity_check, and 登陆
// must keep at least one operator with 权限管理, or nobody could use or mend the
// restored books.
RestoreCleaning cleanRestoreCopy(const QString& file);

}  // namespace hc
