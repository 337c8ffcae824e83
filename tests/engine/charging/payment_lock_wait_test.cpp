// A clerk's payment while another workstation's bulk work holds the payment
// lock: it waits the connection's limit, then says in Chinese that another
// workstation is busy, and nothing of it is written.
#include <gtest/gtest.h>

#include "engine/charging/payment_service.h"
#include "engine/core/data_module.h"
#include "engine/core/lock_wait.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// The single customer and item every request in this file refers to.
const QString kAddress = u"幸福小区1-1-101"_qs;
const QDate kToday(2025, 11, 1);
const PaymentSession kSession{u"收费员甲"_qs, u"2025"_qs, kToday};

class PaymentLockWaitTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    // The operator gets every right, so only the lock can stand in the payment's way.
    setDatabaseYear(kSession.currentYear);
    addOperatorWithEveryRight(kSession.operatorName);
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,已缴费用) values (:a,'张三','是','否',0)"_qs,
              {{u"a"_qs, kAddress}});
    // 9800000 raw is the 980 the request shows as arrears; the payment after the lock is released
    // is taken, so the two agree.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金) "
              "values (:a,'2025','供暖年费',9800000,9800000,0,0)"_qs,
              {{u"a"_qs, kAddress}});
    // The new item's 编号, read back as the highest one, for request().
    item_ = db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }

  PaymentRequest request() const {
    PaymentRequest r;
    r.address = kAddress;
    r.customerName = u"张三"_qs;
    r.itemNumber = item_;
    r.chargeYear = kSession.currentYear;
    r.shownArrears = Money::fromText(u"980"_qs);
    r.feeAmount = Money::fromText(u"980"_qs);
    r.amountText = u"300"_qs;
    r.chargeDate = kToday;
    return r;
  }

  // The count of payment rows, the item's arrears and the customer's 已缴费用, joined with '/': any
  // write by a payment changes this text.
  QString state() {
    QStringList out;
    for (const QString& sql : {u"select count(*) from 交费明细表"_qs, u"select 欠费金额 from 欠费明细表"_qs,
                               u"select 已缴费用 from 客户资料"_qs})
      out.append(db().scalar(sql).toString());
    return out.join(u'/');
  }

  qint64 item_ = 0;
};

TEST_P(PaymentLockWaitTest, GivesUpAfterTheBoundedWaitAndWritesNothing) {
  // Lowers this connection's lock wait to 200, using the statement the dialect builds, so the
  // refusal comes quickly.
  db().exec(db().dialect().lockWaitLimit(200));
  const QString before = state();
  {
    // Another workstation's import or late-fee run, mid-way.
    const std::unique_ptr<Database> other = testDatabase().connect();
    // The other connection opens a transaction, takes the payment advisory lock and writes; it
    // holds all of these until the block ends.
    Transaction bulk(*other);
    AdvisoryLock lock(*other, LockKey::Payment);
    other->exec(u"update 客户资料 set 滞纳金=0"_qs);

    // The timed-out wait comes back as a Failed outcome with a message, not as an exception.
    const PaymentOutcome refused = takePayment(db(), request(), kSession);
    EXPECT_EQ(refused.kind, PaymentOutcome::Kind::Failed);
    EXPECT_TRUE(refused.message.contains(u"其他工作站正在处理大量数据"_qs)) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(u"没有写入任何数据"_qs)) << refused.message.toStdString();
    EXPECT_EQ(state(), before);
  }
  // Once the other work is done the same payment goes through.
  EXPECT_EQ(takePayment(db(), request(), kSession).kind, PaymentOutcome::Kind::Taken);
  EXPECT_NE(state(), before);
}

TEST_P(PaymentLockWaitTest, TheProgramsConnectionWaitsTheBoundedTime) {
  // The program's main connection must carry kLockWaitMs: SQLite reports it as busy_timeout in
  // milliseconds, PostgreSQL as lock_timeout in whole seconds, hence kLockWaitMs / 1000 with an s
  // suffix.
  Database& main = dataModule().main();
  if (engine() == DbEngine::SQLite)
    EXPECT_EQ(main.scalar(u"PRAGMA busy_timeout"_qs).toInt(), kLockWaitMs);
  else
    EXPECT_EQ(main.scalar(u"show lock_timeout"_qs).toString(), u"%1s"_qs.arg(kLockWaitMs / 1000));
  // A reconnect keeps it.
  dataModule().reconnect();
  // Only PostgreSQL is checked after reconnect: lock_timeout belongs to the session, so the new
  // connection shows it only if reconnect sets it again.
  if (engine() == DbEngine::PostgreSQL)
    EXPECT_EQ(main.scalar(u"show lock_timeout"_qs).toString(), u"%1s"_qs.arg(kLockWaitMs / 1000));
}

HC_ON_BOTH_ENGINES(PaymentLockWaitTest);

}  // namespace
}  // namespace hc
