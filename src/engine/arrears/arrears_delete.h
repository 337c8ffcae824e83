#pragma once

#include <QString>

namespace hc {

class Database;
struct Session;

// 删除 in the arrears window: right2 position 5.
constexpr int kArrearsDeleteColumn = 2;
constexpr int kArrearsDeletePosition = 5;

struct ArrearsDeleteOutcome {
  enum class Kind {
    Done,     // committed
    Refused,  // nothing written; `message` says why
    Failed,   // the database failed, everything rolled back; `message` names the error
  };
  Kind kind = Kind::Refused;
  QString message;

  bool done() const { return kind == Kind::Done; }
};

// Deletes the fee item `number` (欠费明细表.编号) with its run-log entry, and
// marks the customer as not owing for that year (客户资料 for the current year,
// that year's 历史客户资料 row otherwise) when no item of the year is left; all
// in one transaction under the payment lock, so no payment lands on the item
// meanwhile. Refused without the right or when the item is gone.
ArrearsDeleteOutcome deleteArrearsItem(Database& db, qint64 number, const Session& session);

}  // namespace hc
