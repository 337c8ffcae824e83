#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

namespace hc {

class Database;
struct Session;

// 符合条件成批删除 (both tabs) and 清空: right1 position 11.
constexpr int kBatchDeleteColumn = 1;
constexpr int kBatchDeletePosition = 11;

// What a batch tool of the customer list did: refused (nothing written), or
// done with the number of rows it changed. A database failure throws DbError
// with everything of the tool rolled back.
struct BatchResult {
  QString refusal;
  int rows = 0;

  bool done() const { return refusal.isEmpty(); }
};

// Runs `work` (which returns the number of rows it changed) in one transaction
// under the customer-rows lock, so no new charge year, import or other batch
// tool lands between the checks and the writes. With `needsNoYear` the tool is
// refused once a charge year is current (the tools that tidy the customers
// between two years); with `needsDeleteRight` it is refused without the
// batch-delete right.
struct BatchToolGuards {
  bool needsNoYear = false;
  bool needsDeleteRight = false;
};
BatchResult runBatchTool(Database& db, const Session& s, BatchToolGuards guards, const std::function<int()>& work);

// Run-log rows of the session's operator, one per row that `fromWhere`
// ("from 客户资料 where …") selects, in one statement.
void logOncePerRow(Database& db, const Session& s, const QString& xingwei, const QString& fromWhere,
                   QVariantMap params);

}  // namespace hc
