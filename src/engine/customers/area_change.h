#pragma once

#include <QDateTime>
#include <QString>

#include "platform/db/result_table.h"
#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

// 面积变更: a change of a customer's heated area after the fee items of a
// charge year exist. The customer row of the year takes the new area and the
// heating fee fee(S × new); the year's "供暖年费" item (charged and
// outstanding) moves by the difference of the two fees, each rounded by the
// rounding mode alone; 面积变更记录 keeps the change.
//
// The year decides the row: the current charge year works on 客户资料 and is
// refused once the customer has paid anything that year; another year works
// on its archived row in 历史客户资料, whatever was paid.
struct AreaChangeRequest {
  QString address;     // 联系地址
  QString year;        // 变更年度
  Money shownArea;     // the area the clerk saw (原供热面积); the row must still hold it
  QString newArea;     // 变更后面积 as typed
  QDateTime changedAt; // 变更日期
  QString remark;      // 备注
};

struct AreaChangeOutcome {
  enum class Kind {
    Done,     // committed
    Refused,  // nothing written; `message` says why
    Failed,   // the database failed, everything rolled back; `message` names the error
  };
  Kind kind = Kind::Refused;
  QString message;
  Money area;   // Done: the customer row's area now
  Money moved;  // Done: what the heating-fee item moved by

  bool done() const { return kind == Kind::Done; }
};

// 面积变更权限 (right2 position 3) guards both writes below, as 登陆 holds it.
constexpr int kAreaChangeRightColumn = 2;
constexpr int kAreaChangeRightPosition = 3;

// Records the change and moves area, fee and item, in one transaction under the
// customer-rows and payment locks.
AreaChangeOutcome changeArea(Database& db, const AreaChangeRequest& request, const Session& session);

// Deletes the change record `id` and undoes it: area, heating fee and item go
// back as the same checks allow. Only the customer's latest record (by 变更日期,
// then as written) can go, since an earlier one no longer describes the row.
AreaChangeOutcome deleteAreaChange(Database& db, qint64 id, const Session& session);

// The customer's change records, oldest first (the latest is the last row).
ResultTable areaChangeRecords(Database& db, const QString& address);

// 面积变更: new − old as typed, in plain decimals; empty while either text is no number.
QString areaDifferenceText(const QString& oldArea, const QString& newArea);
// 变更后面积 from a typed change: old + difference; empty while either text is no number.
QString areaAfterChangeText(const QString& oldArea, const QString& difference);

}  // namespace hc
