#include "engine/imports/workbook_run.h"

#include <algorithm>

#include "engine/core/session.h"
#include "engine/imports/arrears_import.h"
#include "engine/imports/payment_import.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"
#include "platform/db/locked_write.h"

namespace hc {
namespace {

// What a row of one import books.
struct ImportKind {
  const ImportLayout& layout;
  QString amount;  // the amount a pending row `s` books
};

// The reason the outcome's tables give each refused row: a table of one check
// has one reason; a table with 错误原因 carries its own.
struct RefusalTable {
  const ResultTable* rows;
  QString reason;
};

// What staging returned that the run needs.
struct Staged {
  QString refusal;
  int rows = 0;
  QList<RegisteredRow> bookedBefore;
};

Money pendingAmount(Database& db, const ImportKind& kind, const QString& operatorName) {
  return Money::fromRaw(db.scalar(u"select coalesce(sum("_qs + kind.amount + u"),0) from "_qs + kind.layout.table +
                                      u" s where "_qs + pendingCondition(kind.layout),
                                  {{u"操作人"_qs, operatorName}})
                            .toLongLong());
}

QList<WorkbookBooking> pendingBookings(Database& db, const ImportKind& kind, const QString& operatorName) {
  const ImportLayout& l = kind.layout;
  QList<WorkbookBooking> out;
  const ResultTable t = db.select(u"select s.%1, s.联系地址, s.费用名称, %2 from %3 s where %4 order by s.%1"_qs.arg(
                                      l.rowNumberColumn, kind.amount, l.table, pendingCondition(l)),
                                  {{u"操作人"_qs, operatorName}});
  for (const QVariantList& r : t.rows)
    out.append({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), Money::fromRaw(r.value(3).toLongLong())});
  return out;
}

// One entry per refused row, its reasons in the order of the tables.
QList<WorkbookRefusal> refusalsOf(const QList<RefusalTable>& tables) {
  QList<WorkbookRefusal> out;
  for (const RefusalTable& t : tables) {
    const int address = int(t.rows->columns.indexOf(u"联系地址"_qs));
    const int why = int(t.rows->columns.indexOf(u"错误原因"_qs));
    for (const QVariantList& r : t.rows->rows) {
      const int row = r.value(0).toInt();
      const QString reason = why >= 0 ? r.value(why).toString() : t.reason;
      auto it = std::find_if(out.begin(), out.end(), [row](const WorkbookRefusal& f) { return f.row == row; });
      if (it == out.end())
        out.append({row, {reason}, address >= 0 ? r.value(address).toString() : QString()});
      else if (!it->reasons.contains(reason))
        it->reasons.append(reason);
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const WorkbookRefusal& a, const WorkbookRefusal& b) { return a.row < b.row; });
  return out;
}

// The payment import's rows to confirm, from its doubtful table.
QList<WorkbookDoubt> doubtsOf(const ResultTable& t) {
  QList<WorkbookDoubt> out;
  const int group = t.columnIndex(u"确认类别"_qs), reason = t.columnIndex(u"错误原因"_qs);
  const int address = t.columnIndex(u"联系地址"_qs), invoice = t.columnIndex(u"发票号"_qs),
            date = t.columnIndex(u"交费日期"_qs);
  for (const QVariantList& r : t.rows) {
    const QString g = r.value(group).toString();
    out.append({r.value(0).toInt(), g, r.value(reason).toString(), r.value(address).toString(),
                r.value(g == oldDateGroup() ? date : invoice).toString()});
  }
  return out;
}

// The run in one transaction under the import's lock: staging, the window's
// apply (itself a savepoint inside), then commit, or roll back when checking
// or when anything was refused, so a refused run leaves no rows waiting. A
// booked run removes its staged rows before the commit.
template <class Outcome, class Stage, class Apply, class Tables, class Doubts>
WorkbookRun runWorkbook(Database& db, const ImportKind& kind, const Session& s, WorkbookRunMode mode, Stage stage,
                        Apply apply, Tables tables, Doubts doubts) {
  using Kind = typename Outcome::Kind;
  WorkbookRun out;
  try {
    writeUnderLock(db, kind.layout.lock, [&]() -> QString {
      out = WorkbookRun();
      const Staged staged = stage();
      if (!staged.refusal.isEmpty()) {
        out.message = staged.refusal;
        return staged.refusal;
      }
      out.rows = staged.rows;
      out.bookedBefore = int(staged.bookedBefore.size());
      out.bookedBeforeLines = registeredRowLines(staged.bookedBefore);
      const Money amount = pendingAmount(db, kind, s.yonghuming);
      const QList<WorkbookBooking> bookings =
          mode == WorkbookRunMode::CheckOnly ? pendingBookings(db, kind, s.yonghuming) : QList<WorkbookBooking>();
      const Outcome done = apply();
      out.message = done.message;
      out.doubts = doubts(done);
      const bool book = mode == WorkbookRunMode::Book;
      switch (done.kind) {
        case Kind::Applied:
          out.booked = done.applied;
          out.bookedBefore += done.bookedBefore;
          out.total = amount;
          if (book) {
            out.kind = WorkbookRun::Kind::Booked;
            clearStaged(db, kind.layout, s.yonghuming);
            return {};
          }
          out.kind = WorkbookRun::Kind::Checked;
          out.bookings = bookings;
          return u"check"_qs;
        case Kind::Nothing:
          out.kind = WorkbookRun::Kind::Nothing;
          out.bookedBefore += done.bookedBefore;
          if (book) clearStaged(db, kind.layout, s.yonghuming);
          return book ? QString() : u"check"_qs;
        case Kind::Failed: out.kind = WorkbookRun::Kind::Failed; return done.message;
        default:  // refused, or rows to confirm (no row is refused then)
          out.kind = WorkbookRun::Kind::Refused;
          out.refusals = refusalsOf(tables(done));
          return done.message;
      }
    });
  } catch (const DbError& e) {
    out = WorkbookRun();
    out.kind = WorkbookRun::Kind::Failed;
    out.message = u"导入失败，请重新导入："_qs + e.message();
  }
  return out;
}

}  // namespace

WorkbookRun runPaymentWorkbook(Database& db, const QString& path, const Session& s, WorkbookRunMode mode,
                               const ImportProgress& progress, const WorkbookConfirmations& confirmed) {
  const ImportKind kind{paymentImportLayout(), u"s.交费金额"_qs};
  // Checking lists the rows to confirm and goes on to show what would be booked.
  const bool check = mode == WorkbookRunMode::CheckOnly;
  const PaymentConfirmations confirmations{check || confirmed.duplicateInvoices, check || confirmed.oldDates};
  return runWorkbook<PaymentImportOutcome>(
      db, kind, s, mode,
      [&] {
        const PaymentStaging st = stagePaymentWorkbook(db, path, s, progress);
        return Staged{st.refusal, st.staged, st.bookedBefore};
      },
      [&] { return applyStagedPayments(db, s, progress, confirmations); },
      [](const PaymentImportOutcome& o) {
        return QList<RefusalTable>{{&o.addressErrors, u"联系地址不存在"_qs},
                                   {&o.feeNameErrors, u"费用名称不符合规则"_qs},
                                   {&o.otherErrors, QString()}};
      },
      [](const PaymentImportOutcome& o) { return doubtsOf(o.doubtful); });
}

WorkbookRun runArrearsWorkbook(Database& db, const QString& path, const Session& s, WorkbookRunMode mode,
                               const ImportProgress& progress) {
  const ImportKind kind{arrearsImportLayout(), db.dialect().roundMoney(u"s.欠费金额"_qs, 2)};
  return runWorkbook<ArrearsImportOutcome>(
      db, kind, s, mode,
      [&] {
        const ArrearsStaging st = stageArrearsWorkbook(db, path, s.yonghuming, progress);
        return Staged{st.refusal, st.staged, st.bookedBefore};
      },
      [&] { return applyStagedArrears(db, s, progress); },
      [](const ArrearsImportOutcome& o) {
        return QList<RefusalTable>{{&o.addressErrors, u"联系地址不存在"_qs}, {&o.otherErrors, QString()}};
      },
      [](const ArrearsImportOutcome&) { return QList<WorkbookDoubt>(); });
}

}  // namespace hc
