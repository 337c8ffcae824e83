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

// What tells one import's rows apart for the rerun check and what a row books.
struct ImportKind {
  const ImportLayout& layout;
  QStringList sameContent;  // with the row number, a row booked before
  QString amount;           // the amount a pending row `s` books
};

// The reason the outcome's tables give each refused row: a table of one check
// has one reason; a table with 错误原因 carries its own.
struct RefusalTable {
  const ResultTable* rows;
  QString reason;
};

// Marks the operator's pending rows that repeat a row he booked before from
// the same workbook row, so they book nothing. Text cells may be empty or NULL.
int markBookedBefore(Database& db, const ImportKind& kind, const QString& operatorName) {
  const ImportLayout& l = kind.layout;
  QString same = u"t."_qs + l.rowNumberColumn + u"="_qs + l.table + u"."_qs + l.rowNumberColumn;
  for (const QString& c : kind.sameContent)
    same += u" and coalesce(cast(t.%1 as varchar(200)),'')=coalesce(cast(%2.%1 as varchar(200)),'')"_qs.arg(c, l.table);
  return db.exec(u"update %1 set %2=1 where %3=:操作人 and %2=0 and exists (select 1 from %1 t where t.%3=:操作人 "
                 "and t.%2<>0 and "_qs.arg(l.table, l.appliedColumn, l.operatorColumn) +
                     same + u")"_qs,
                 {{u"操作人"_qs, operatorName}});
}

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

QList<WorkbookRefusal> refusalsOf(const QList<RefusalTable>& tables) {
  QList<WorkbookRefusal> out;
  for (const RefusalTable& t : tables) {
    const int address = int(t.rows->columns.indexOf(u"联系地址"_qs));
    const int why = int(t.rows->columns.indexOf(u"错误原因"_qs));
    for (const QVariantList& r : t.rows->rows)
      out.append({r.value(0).toInt(), why >= 0 ? r.value(why).toString() : t.reason,
                  address >= 0 ? r.value(address).toString() : QString()});
  }
  std::stable_sort(out.begin(), out.end(), [](const WorkbookRefusal& a, const WorkbookRefusal& b) { return a.row < b.row; });
  return out;
}

// The run in one transaction under the import's lock: staging, the window's
// apply (itself a savepoint inside), then commit, or roll back when checking
// or when anything was refused, so a refused run leaves no rows waiting.
template <class Outcome, class Stage, class Apply, class Tables>
WorkbookRun runWorkbook(Database& db, const ImportKind& kind, const Session& s, WorkbookRunMode mode, Stage stage,
                        Apply apply, Tables tables) {
  using Kind = typename Outcome::Kind;
  WorkbookRun out;
  try {
    writeUnderLock(db, kind.layout.lock, [&]() -> QString {
      out = WorkbookRun();
      const auto [refusal, staged] = stage();
      if (!refusal.isEmpty()) {
        out.message = refusal;
        return refusal;
      }
      out.rows = staged;
      out.bookedBefore = markBookedBefore(db, kind, s.yonghuming);
      const Money amount = pendingAmount(db, kind, s.yonghuming);
      const QList<WorkbookBooking> bookings =
          mode == WorkbookRunMode::CheckOnly ? pendingBookings(db, kind, s.yonghuming) : QList<WorkbookBooking>();
      const Outcome done = apply();
      out.message = done.message;
      switch (done.kind) {
        case Kind::Applied:
          out.booked = done.applied;
          out.total = amount;
          if (mode == WorkbookRunMode::Book) {
            out.kind = WorkbookRun::Kind::Booked;
            return {};
          }
          out.kind = WorkbookRun::Kind::Checked;
          out.bookings = bookings;
          return u"check"_qs;
        case Kind::Nothing:
          out.kind = WorkbookRun::Kind::Nothing;
          // Rows marked as booked before stay marked, as the window leaves them.
          return mode == WorkbookRunMode::Book ? QString() : u"check"_qs;
        case Kind::Refused:
          out.kind = WorkbookRun::Kind::Refused;
          out.refusals = refusalsOf(tables(done));
          return done.message;
        case Kind::Failed: out.kind = WorkbookRun::Kind::Failed; return done.message;
      }
      return done.message;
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
                               const ImportProgress& progress) {
  const ImportKind kind{paymentImportLayout(),
                     {u"联系地址"_qs, u"费用名称"_qs, u"交费金额"_qs, u"交费日期"_qs, u"发票号"_qs, u"收费备注"_qs},
                     u"s.交费金额"_qs};
  return runWorkbook<PaymentImportOutcome>(
      db, kind, s, mode,
      [&] {
        const PaymentStaging st = stagePaymentWorkbook(db, path, s, progress);
        return std::pair{st.refusal, st.staged};
      },
      [&] { return applyStagedPayments(db, s, progress); },
      [](const PaymentImportOutcome& o) {
        return QList<RefusalTable>{{&o.addressErrors, u"联系地址不存在"_qs},
                                   {&o.feeNameErrors, u"费用名称不符合规则"_qs},
                                   {&o.otherErrors, QString()}};
      });
}

WorkbookRun runArrearsWorkbook(Database& db, const QString& path, const Session& s, WorkbookRunMode mode,
                               const ImportProgress& progress) {
  const ImportKind kind{arrearsImportLayout(),
                     {u"联系地址"_qs, u"欠费年度"_qs, u"费用名称"_qs, u"欠费金额"_qs},
                     db.dialect().roundMoney(u"s.欠费金额"_qs, 2)};
  return runWorkbook<ArrearsImportOutcome>(
      db, kind, s, mode,
      [&] {
        const ArrearsStaging st = stageArrearsWorkbook(db, path, s.yonghuming, progress);
        return std::pair{st.refusal, st.staged};
      },
      [&] { return applyStagedArrears(db, s, progress); },
      [](const ArrearsImportOutcome& o) {
        return QList<RefusalTable>{{&o.addressErrors, u"联系地址不存在"_qs}, {&o.otherErrors, QString()}};
      });
}

}  // namespace hc
