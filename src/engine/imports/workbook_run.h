#pragma once

#include <QList>
#include <QString>

#include "engine/imports/staged_import.h"
#include "platform/money/money.h"

namespace hc {

class Database;
struct Session;

// A payment or arrears workbook imported from start to end without a window:
// staged, checked and booked (or only checked) in one transaction under the
// import's lock, by the same stage and apply steps the windows use. Rows the
// same operator booked from the same workbook before (same row number, same
// content) are not booked again, so running the import twice books once.

enum class WorkbookRunMode {
  Book,       // book the rows when none is refused
  CheckOnly,  // run everything, then roll it back: what would be booked, what is refused
};

struct WorkbookRefusal {
  int row = 0;      // the workbook row (2 for the first data row)
  QString reason;   // "联系地址不存在"
  QString address;  // 联系地址 of the row
};

// A row that is booked (or, checking, would be).
struct WorkbookBooking {
  int row = 0;
  QString address;  // 联系地址
  QString feeName;  // 费用名称
  Money amount;
};

struct WorkbookRun {
  enum class Kind {
    Booked,   // committed
    Checked,  // check only: nothing refused, nothing written
    Nothing,  // no row left to book (an empty workbook, or every row booked before)
    Refused,  // rows refused (`refusals`) or `message` says why; nothing written
    Failed,   // the database failed; nothing written
  };
  Kind kind = Kind::Refused;
  QString message;
  int rows = 0;          // rows read from the workbook
  int booked = 0;        // rows booked (or, checking, that would be)
  int bookedBefore = 0;  // rows an earlier run of the same workbook booked
  Money total;           // the amount of the booked rows
  QList<WorkbookRefusal> refusals;  // workbook order
  QList<WorkbookBooking> bookings;  // checking only: the rows that would be booked, workbook order
};

// 收费记录导入 and 欠费信息导入, as the operator of `session`. Throw
// WorkbookError when the file cannot be read (nothing written).
WorkbookRun runPaymentWorkbook(Database& db, const QString& path, const Session& session, WorkbookRunMode mode,
                               const ImportProgress& progress = {});
WorkbookRun runArrearsWorkbook(Database& db, const QString& path, const Session& session, WorkbookRunMode mode,
                               const ImportProgress& progress = {});

}  // namespace hc
