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
// register knows (the same workbook booked before, by a window or a run) are
// not booked again, so running the import twice books once; the run's staged
// rows are removed when it ends.

enum class WorkbookRunMode {
  Book,       // book the rows when none is refused
  CheckOnly,  // run everything, then roll it back: what would be booked, what is refused
};

// A refused row with every reason it was refused for.
struct WorkbookRefusal {
  int row = 0;          // the workbook row (2 for the first data row)
  QStringList reasons;  // "联系地址不存在", in the order of the checks
  QString address;      // 联系地址 of the row
};

// A row listed for confirmation: an invoice number already in the ledger or
// twice in the workbook ("发票号"), a date long past ("日期").
struct WorkbookDoubt {
  int row = 0;
  QString group;   // 确认类别
  QString reason;  // "发票号已经有收费记录"
  QString address;
  QString detail;  // the invoice number or the date
};

// What the operator confirmed beforehand.
struct WorkbookConfirmations {
  bool duplicateInvoices = false;
  bool oldDates = false;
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
    Refused,  // rows refused (`refusals`), rows to confirm (`doubts`) or `message` says why; nothing written
    Failed,   // the database failed; nothing written
  };
  Kind kind = Kind::Refused;
  QString message;
  int rows = 0;          // rows read from the workbook
  int booked = 0;        // rows booked (or, checking, that would be)
  int bookedBefore = 0;  // rows an earlier run of the same workbook booked
  Money total;           // the amount of the booked rows
  QList<WorkbookRefusal> refusals;  // one per row, workbook order
  QList<WorkbookDoubt> doubts;      // workbook order; checking lists them all, confirmed or not
  QStringList bookedBeforeLines;    // which rows were booked when and by whom
  QList<WorkbookBooking> bookings;  // checking only: the rows that would be booked, workbook order
};

// 收费记录导入 and 欠费信息导入, as the operator of `session`. Throw
// WorkbookError when the file cannot be read (nothing written). Booking
// refuses rows to confirm that `confirmed` does not cover; checking lists them.
WorkbookRun runPaymentWorkbook(Database& db, const QString& path, const Session& session, WorkbookRunMode mode,
                               const ImportProgress& progress = {}, const WorkbookConfirmations& confirmed = {});
WorkbookRun runArrearsWorkbook(Database& db, const QString& path, const Session& session, WorkbookRunMode mode,
                               const ImportProgress& progress = {});

}  // namespace hc
