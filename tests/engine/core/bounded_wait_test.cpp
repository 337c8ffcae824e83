// A clerk's write while another workstation's bulk work holds the locks: after
// the bounded wait every write path says that another workstation is busy, in
// the same words, and writes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "engine/charging/annual_late_fee_run.h"
#include "engine/core/lock_wait.h"
#include "engine/customers/customer_entry_save.h"
#include "engine/customers/customer_entry_fixture.h"
#include "engine/ledger/payment_undo.h"
#include "engine/sms/sms_connection.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/conflict_retry.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

const QString kAddress = u"幸福小区1号楼101"_qs;

class BoundedWaitTest : public test::CustomerEntryTest {
 protected:
  void SetUp() override {
    CustomerEntryTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    CustomerSaveRequest r;
    r.record = record(kAddress);
    r.year = session().dangqian_niandu;
    id_ = saveCustomer(db(), r, session(), QDate(2026, 11, 1)).id;
    addPayment(kAddress, u"2026"_qs, u"供暖年费"_qs, 100);
    payment_ = value(u"select max(编号) from 交费明细表"_qs).toLongLong();
  }

  // Everything a write could change, as text.
  QList<QVariantList> state() {
    QList<QVariantList> rows;
    for (const QString& table : {u"客户资料"_qs, u"欠费明细表"_qs, u"交费明细表"_qs, u"运行日志"_qs})
      rows += db().select(u"select * from "_qs + table + u" order by 1"_qs).rows;
    return rows;
  }

  // The text the clerk reads from `write`, whether it returns it or throws it.
  static QString said(const std::function<QString()>& write) {
    try {
      return write();
    } catch (const DbError& e) {
      return e.message();
    }
  }

  qint64 id_ = 0;
  qint64 payment_ = 0;
};

TEST_P(BoundedWaitTest, EveryWritePathSaysAnotherWorkstationIsBusyAndWritesNothing) {
  CustomerSaveRequest edit;
  edit.mode = EntryMode::Edit;
  edit.before = loadCustomerRecord(db(), id_);
  ASSERT_TRUE(edit.before);
  edit.record = *edit.before;
  edit.record.name = u"李四"_qs;
  edit.year = session().dangqian_niandu;
  edit.paidLock = hasPaidLock(db(), kAddress, edit.year);
  const UndoSession undoAs{session().yonghuming, session().dangqian_niandu, QDate(2026, 11, 1)};
  LateFeeSettings lateFees;
  lateFees.zhinajin_gongshi = late_fee_formulas::kAnnualPercent;
  lateFees.zhinajin_baifenbi = Money::fromInteger(3);

  const struct {
    const char* path;
    std::function<QString()> write;
  } cases[] = {
      {"customer save", [&] { return saveCustomer(db(), edit, session()).refusal; }},
      {"ledger delete", [&] { return deletePayment(db(), payment_, undoAs).message; }},
      {"late-fee run", [&] { return QString::number(runAnnualLateFees(db(), u"2026"_qs, u"2026"_qs, lateFees)); }},
  };

  db().exec(db().dialect().lockWaitLimit(200));
  const QList<QVariantList> before = state();
  {
    // Another workstation's import, mid-way: the locks bulk work takes, and rows written.
    const std::unique_ptr<Database> other = testDatabase().connect();
    Transaction bulk(*other);
    AdvisoryLock rows(*other, LockKey::CustomerRows);
    AdvisoryLock payments(*other, LockKey::Payment);
    other->exec(u"update 客户资料 set 滞纳金=0"_qs);
    other->exec(u"update 欠费明细表 set 滞纳金=0"_qs);

    for (const auto& c : cases) {
      SCOPED_TRACE(c.path);
      const QString message = said(c.write);
      EXPECT_TRUE(message.contains(busyElsewhereMessage())) << message.toStdString();
      EXPECT_EQ(state(), before);
    }
  }
  // The other work done, the same writes go through.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_FALSE(said(c.write).contains(busyElsewhereMessage()));
  }
  EXPECT_NE(state(), before);
}

TEST_P(BoundedWaitTest, TheSmsDispatchersConnectionHasTheBoundToo) {
  const std::unique_ptr<Database> sms = openSmsConnection(testDatabase().settings());
  if (engine() == DbEngine::PostgreSQL)
    EXPECT_EQ(sms->scalar(u"show lock_timeout"_qs).toString(), u"%1s"_qs.arg(kLockWaitMs / 1000));
  else  // a busy file gives the tick up at once instead of freezing the window
    EXPECT_EQ(sms->scalar(u"PRAGMA busy_timeout"_qs).toInt(), 250);
}

HC_ON_BOTH_ENGINES(BoundedWaitTest);

}  // namespace
}  // namespace hc
