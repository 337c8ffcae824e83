#pragma once

#include <QDate>
#include <QString>

namespace hc {

class Database;

struct DayClosing {
  enum class Kind {
    Closed,         // the day is closed from now on
    AlreadyClosed,  // it was closed before; nothing written
    Failed,         // the database failed; nothing written
  };
  Kind kind = Kind::Failed;
  QString message;  // for the clerk; empty when closed
};

// 当日财务结账: closes the takings of `day` (a 每日结账记录 row with its ISO
// date). The check and the write run in one transaction under the payment
// lock, so a payment being taken on another workstation either commits before
// the closing or sees the day closed; a day is never closed twice.
DayClosing closeDay(Database& db, const QDate& day);

}  // namespace hc
