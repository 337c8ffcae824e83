/*
 * Tests deletePayment and reversePayment against payments taken through takePayment. addCustomer
 * builds one customer with a current row, a 2024 archived row, one earlier payment and one open
 * item. state and everything snapshot tables as text without surrogate keys, so a test can compare
 * the rows before a payment with those after its undo. The cases cover: restoring settled and
 * partly paid items, the shape of a reversal row, refusals that must leave every table untouched,
 * the rights string read at undo time, serial numbers, prepayment balances, closed days, two
 * workstations racing, and a crash at any statement.
 */
#include "engine/ledger/payment_undo.h"

#include <gtest/gtest.h>

#include <QMap>

#include "engine/charging/charging_desk.h"
#include "engine/charging/payment_service.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/crashing_child.h"
#include "support/fixtures.h"
#include "support/other_workstation.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
// Money columns are bound and compared as the raw integer of Money rather than as decimal text.
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

const QString kCurrent = u"2025"_qs;
const QString kArchived = u"2024"_qs;
// Payments are taken on kPaid and undone on kUndone, and a reversal row is dated kUndone
// (2025-11-20).
const QDate kPaid(2025, 11, 1);
const QDate kUndone(2025, 11, 20);
const UndoSession kUndo{u"admin"_qs, kCurrent, kUndone};
const DeskClerk kClerk{u"收费员甲"_qs, kCurrent};  // the counter's adjustments

class PaymentUndoTest : public test::SchemaTest {
 protected:
  // The clerk who takes payments in pay() is given every right, so only the undo's own checks can
  // refuse.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    setDatabaseYear(kCurrent);
    addOperatorWithEveryRight(u"收费员甲"_qs);
  }

  // A customer owing one item of `fee` in `year`, with one earlier payment of
  // that year standing; both customer rows as a payment finds them.
  void addCustomer(const QString& address, const QString& year, const QString& fee) {
    // Only an 开户费 item marks the customer as owing the opening fee.
    const QString owesOpening = fee == u"开户费" ? u"是"_qs : u"否"_qs;
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,已缴费用,物业费已收,最后缴纳日期) "
              "values (:a,'张三','是',:k,:paid,:paid,'2025-10-01')"_qs,
              {{u"a"_qs, address}, {u"k"_qs, owesOpening}, {u"paid"_qs, raw("100")}});
    db().exec(u"insert into 历史客户资料 (联系地址,年度,客户姓名,是否欠费,是否欠开户费,已缴费用,物业费已收,最后缴纳日期) "
              "values (:a,:y,'张三','是',:k,:paid,:paid,'2024-10-01')"_qs,
              {{u"a"_qs, address}, {u"y"_qs, kArchived}, {u"k"_qs, owesOpening}, {u"paid"_qs, raw("70")}});
    // The earlier payment takes the next serial for both 流水号 and 流水号2. nextSerial is read twice
    // before the insert, so both values agree; for the first customer this is serial 1.
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,交费日期,流水号,流水号2) "
              "values (:a,:y,'供暖年费',:x,:d,:s,:n)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"x"_qs, raw("100")},
               {u"d"_qs, year == kCurrent ? u"2025-10-01"_qs : u"2024-10-01"_qs},
               {u"s"_qs, paymentSerialText(nextSerial())}, {u"n"_qs, nextSerial()}});
    // The item carries a fee of 980.5, 900.5 owed, and a nonzero late fee, reduction and discount,
    // so an undo that drops any adjustment shows up in state.
    db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,客户地区,小区名称,客户类型,交费年度,费用名称,费用金额,欠费金额,"
              "供热面积,供热标准,滞纳金,上次收取滞纳金,减免金额,优惠金额,优惠比例) values (:a,'张三','一区','幸福小区',"
              "'居民',:y,:n,:fee,:arrears,:area,:std,:late,:late,:red,:disc,:ratio)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, fee}, {u"fee"_qs, raw("980.5")},
               {u"arrears"_qs, raw("900.5")}, {u"area"_qs, raw("80.5")}, {u"std"_qs, raw("23.5")},
               {u"late"_qs, raw("5")}, {u"red"_qs, raw("30")}, {u"disc"_qs, raw("50")}, {u"ratio"_qs, raw("5")}});
  }

  // Copies the item's figures as the counter would show them. itemNumber is the first item found
  // at the address, which is the only one addCustomer makes.
  PaymentRequest request(const QString& address, const QString& year, const char* typed) {
    PaymentRequest r;
    r.address = address;
    r.customerName = u"张三"_qs;
    r.region = u"一区"_qs;
    r.district = u"幸福小区"_qs;
    r.customerType = u"居民"_qs;
    r.area = m("80.5");
    r.standard = m("23.5");
    r.itemNumber = db().scalar(u"select 编号 from 欠费明细表 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toLongLong();
    r.chargeYear = year;
    r.shownArrears = m("900.5");
    r.feeAmount = m("980.5");
    r.lateFee = m("5");
    r.reduction = m("30");
    r.discountRatio = m("5");
    r.discountAmount = m("50");
    // The reversal test passes an empty text here and sets a split of 300 cash and 200 card
    // instead.
    r.amountText = QString::fromUtf8(typed);
    r.chargeDate = kPaid;
    return r;
  }

  // Takes the payment as 收费员甲 on kPaid and returns the 编号 of its ledger row. If nothing was taken,
  // the expectation fails and serial 0 finds no row.
  qint64 pay(const PaymentRequest& r) {
    const PaymentOutcome out = takePayment(db(), r, {u"收费员甲"_qs, kCurrent, kPaid});
    EXPECT_TRUE(out.taken()) << out.message.toStdString();
    return paymentNumber(out.payment ? out.payment->serial : 0);
  }
  qint64 paymentNumber(qint64 serial) {
    return db().scalar(u"select 编号 from 交费明细表 where 流水号2=:s"_qs, {{u"s"_qs, serial}}).toLongLong();
  }

  // The customer's rows and items as text, without the items' surrogate keys.
  QStringList state(const QString& address) {
    QStringList out;
    for (const QString& table : {u"客户资料"_qs, u"历史客户资料"_qs, u"欠费明细表"_qs}) {
      const ResultTable t = db().select(u"select * from "_qs + table + u" where 联系地址=:a"_qs, {{u"a"_qs, address}});
      for (const QVariantList& row : t.rows) {
        QStringList cells;
        for (int i = 0; i < t.columns.size(); ++i)
          if (t.columns[i] != u"编号") cells.append(t.columns[i] + u'=' + row[i].toString());
        out.append(table + u": "_qs + cells.join(u'|'));
      }
    }
    return out;
  }
  // Every table an undo writes, as sorted text, without surrogate keys and log times.
  QStringList everything(Database& on) {
    QStringList out;
    for (const QString& table : {u"交费明细表"_qs, u"欠费明细表"_qs, u"客户资料"_qs, u"历史客户资料"_qs, u"运行日志"_qs}) {
      const ResultTable t = on.select(u"select * from "_qs + table);
      for (const QVariantList& r : t.rows) {
        QStringList cells;
        for (int i = 0; i < t.columns.size(); ++i)
          if (t.columns[i] != u"编号" && t.columns[i] != u"操作时间") cells.append(t.columns[i] + u'=' + r[i].toString());
        out.append(table + u": "_qs + cells.join(u'|'));
      }
    }
    out.sort();
    return out;
  }
  // Returns the first row as a column-to-value map, or an empty map when no row matches, whose
  // lookups then give invalid QVariants.
  QVariantMap row(const QString& sql, const QVariantMap& p = {}) {
    const ResultTable t = db().select(sql, p);
    QVariantMap out;
    if (t.rows.isEmpty()) return out;
    for (int i = 0; i < t.columns.size(); ++i) out.insert(t.columns[i], t.rows[0][i]);
    return out;
  }

  // One more than the highest 流水号2, or 1 on an empty ledger.
  qint64 nextSerial() { return db().scalar(u"select coalesce(max(流水号2),0)+1 from 交费明细表"_qs).toLongLong(); }
};

// Dispatches to the undo under test with the admin session kUndo.
UndoOutcome undoBy(UndoAction action, Database& db, qint64 number) {
  return action == UndoAction::Delete ? deletePayment(db, number, kUndo) : reversePayment(db, number, kUndo);
}

// Runs 4 fees × 2 years × 2 actions × 2 amounts = 32 cases, each on its own address from 户1 to
// 户32, so no two cases share rows. Typing 900.5 pays the whole arrears and settles the item;
// typing 300 leaves 600.5 open. After either undo, every customer, archived customer and item row
// must match the snapshot taken before paying.
TEST_P(PaymentUndoTest, UndoLeavesCustomerAndItemAsBeforeThePayment) {
  int n = 0;
  for (const QString& fee : {u"供暖年费"_qs, u"开户费"_qs, u"物业费"_qs, u"停供费"_qs})
    for (const QString& year : {kCurrent, kArchived})
      for (const UndoAction action : {UndoAction::Delete, UndoAction::Reverse})
        for (const char* typed : {"900.5", "300"}) {  // settles (item recreated) or leaves part open
          const QString address = u"户%1"_qs.arg(++n);
          SCOPED_TRACE((fee + u' ' + year + (action == UndoAction::Delete ? u" 删除 "_qs : u" 红字反冲 "_qs) +
                        QString::fromUtf8(typed))
                           .toStdString());
          addCustomer(address, year, fee);
          const QStringList before = state(address);
          const qint64 number = pay(request(address, year, typed));
          // The payment must change something visibly, or the equality after the undo would prove
          // nothing.
          ASSERT_NE(state(address), before);

          const UndoOutcome out = undoBy(action, db(), number);
          ASSERT_TRUE(out.done()) << out.message.toStdString();
          EXPECT_EQ(state(address), before);
        }
}

// addCustomer uses serial 1 and the payment uses serial 2, so the reversal draws 3. The split of
// 300 cash and 200 card is negated column by column, and an unused method such as 支票 stays 0.
TEST_P(PaymentUndoTest, ReversalAddsTheOppositeRowWithANewSerial) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);
  PaymentRequest r = request(u"户1"_qs, kCurrent, "");
  r.split = PaymentSplit{m("300"), m("200"), {}, {}, {}};
  r.invoiceNumber = u"FP-7"_qs;
  const qint64 number = pay(r);
  const QString serial = row(u"select 流水号 from 交费明细表 where 编号=:n"_qs, {{u"n"_qs, number}})[u"流水号"_qs].toString();

  const UndoOutcome out = reversePayment(db(), number, kUndo);
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(out.reversalSerial, 3);
  const QVariantMap opposite = row(u"select * from 交费明细表 where 流水号2=3"_qs);
  EXPECT_EQ(opposite[u"交费金额"_qs].toLongLong(), m("-500").raw());
  EXPECT_EQ(opposite[u"现金"_qs].toLongLong(), m("-300").raw());
  EXPECT_EQ(opposite[u"银行卡"_qs].toLongLong(), m("-200").raw());
  EXPECT_EQ(opposite[u"支票"_qs].toLongLong(), 0);
  EXPECT_EQ(opposite[u"交费日期"_qs].toString(), u"2025-11-20"_qs);
  EXPECT_EQ(opposite[u"流水号"_qs].toString(), u"0000003"_qs);
  // The remark names the reversed payment's 流水号, and the invoice number keeps its text behind a
  // prefix.
  EXPECT_EQ(opposite[u"收费备注"_qs].toString(), u"反冲单号："_qs + serial);
  EXPECT_EQ(opposite[u"发票号"_qs].toString(), u"反冲发票号：FP-7"_qs);
  EXPECT_EQ(opposite[u"操作员"_qs].toString(), kUndo.operatorName);
  EXPECT_EQ(opposite[u"红字反冲"_qs].toString(), u"反冲"_qs);
  EXPECT_EQ(opposite[u"费用金额"_qs].toLongLong(), m("980.5").raw());
  // The original row is kept and marked 被冲, not deleted.
  EXPECT_EQ(row(u"select 红字反冲 from 交费明细表 where 编号=:n"_qs, {{u"n"_qs, number}})[u"红字反冲"_qs].toString(),
            u"被冲"_qs);
  // The reversing row of today is no payment: the last date stays the earlier payment's.
  EXPECT_EQ(row(u"select 最后缴纳日期 from 客户资料 where 联系地址='户1'"_qs)[u"最后缴纳日期"_qs].toString(),
            u"2025-10-01"_qs);
  // The next reversal draws the next number.
  EXPECT_EQ(reversePayment(db(), paymentNumber(1), kUndo).reversalSerial, 4);
}

// The earlier payment is deleted first, so after the undo no payment of the year is left and
// 最后缴纳日期 has no date to fall back to. The log entry names the address, the year and the fee.
TEST_P(PaymentUndoTest, DeletingTheOnlyPaymentOfTheYearClearsTheLastDateAndLogs) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);
  db().exec(u"delete from 交费明细表"_qs);
  const qint64 number = pay(request(u"户1"_qs, kCurrent, "300"));
  ASSERT_TRUE(deletePayment(db(), number, kUndo).done());
  EXPECT_TRUE(row(u"select 最后缴纳日期 from 客户资料 where 联系地址='户1'"_qs)[u"最后缴纳日期"_qs].isNull());
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toInt(), 0);
  EXPECT_EQ(row(u"select 备注 from 运行日志 where 行为='删除收费记录'"_qs)[u"备注"_qs].toString(),
            u"户1:2025年度供暖年费"_qs);
}

// The item changes after the early payment: the reduction goes from 30 to 50 (30 plus 20), the
// late fee rises from 5 to 8 and the arrears by 3, and then 583.5 settles it. Undoing the early
// 300 must bring the item back with 300 owed and the latest reduction, late fee and discount, not
// the figures from the time of the early payment.
TEST_P(PaymentUndoTest, UndoingAnEarlierPartPaymentOfASettledItemBringsBackItsLastAdjustments) {
  int n = 0;
  for (const UndoAction action : {UndoAction::Delete, UndoAction::Reverse}) {
    const QString address = u"户%1"_qs.arg(++n);
    SCOPED_TRACE(address.toStdString());
    addCustomer(address, kCurrent, u"供暖年费"_qs);
    const qint64 early = pay(request(address, kCurrent, "300"));  // reduction 30 and late fee 5 then
    EXPECT_EQ(addItemReduction(db(), kClerk, address, kCurrent, u"供暖年费"_qs, m("20")), QString());
    db().exec(u"update 欠费明细表 set 滞纳金=:l, 欠费金额=欠费金额+:x where 联系地址=:a"_qs,  // the late fee rose by 3
              {{u"a"_qs, address}, {u"l"_qs, raw("8")}, {u"x"_qs, raw("3")}});
    PaymentRequest rest = request(address, kCurrent, "583.5");
    rest.shownArrears = m("583.5");
    rest.reduction = m("50");
    rest.lateFee = m("8");
    pay(rest);  // settles the item
    ASSERT_TRUE(undoBy(action, db(), early).done());
    const QVariantMap item = row(u"select * from 欠费明细表 where 联系地址=:a"_qs, {{u"a"_qs, address}});
    EXPECT_EQ(Money::fromRaw(item[u"欠费金额"_qs].toLongLong()), m("300"));
    EXPECT_EQ(Money::fromRaw(item[u"减免金额"_qs].toLongLong()), m("50"));
    EXPECT_EQ(Money::fromRaw(item[u"滞纳金"_qs].toLongLong()), m("8"));
    EXPECT_EQ(Money::fromRaw(item[u"优惠金额"_qs].toLongLong()), m("50"));
  }
}

TEST_P(PaymentUndoTest, UndoingAPaymentOfAnItemTheLateFeeSettledBringsBackItsLastFigures) {
  // The by-days late fee formula at 0.05 is passed to the refresh below, which recomputes the item
  // as it is loaded.
  LateFeeSettings byDays;
  byDays.zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;
  byDays.zhinajin_baifenbi = m("0.05");
  int n = 0;
  for (const UndoAction action : {UndoAction::Delete, UndoAction::Reverse}) {
    const QString address = u"户%1"_qs.arg(++n);
    SCOPED_TRACE(address.toStdString());
    addCustomer(address, kCurrent, u"供暖年费"_qs);
    // Fee 980.5 with 100 paid: 880.5 owed, nothing granted yet.
    db().exec(u"update 欠费明细表 set 欠费金额=:x, 滞纳金=0, 上次收取滞纳金=0, 减免金额=0, 优惠金额=0, 优惠比例=0 "
              "where 联系地址=:a"_qs,
              {{u"a"_qs, address}, {u"x"_qs, raw("880.5")}});
    PaymentRequest first = request(address, kCurrent, "300");
    first.shownArrears = m("880.5");
    first.lateFee = first.reduction = first.discountRatio = first.discountAmount = Money();
    const qint64 early = pay(first);  // 580.5 left
    // 10 % off 980.5 is 98 by whole yuan (482.5 left); the rest is waived.
    EXPECT_EQ(applyYearDiscount(db(), kClerk, address, kCurrent, m("0.1"), u"取整"_qs), QString());
    EXPECT_EQ(addItemReduction(db(), kClerk, address, kCurrent, u"供暖年费"_qs, m("482.5")), QString());
    // Loading the item recomputes it: 980.5 − 400 − 482.5 − 98 = 0, and it goes without a payment.
    const std::optional<DeskItem> owed = openItems(db(), address).value(0);
    ASSERT_TRUE(owed);
    // The refresh runs with the item's own figures. itemRemoved shows that the zero balance
    // deleted the item, which leaves only the early payment to undo.
    const LateFeeRefresh settled =
        refreshOnTheFlyLateFee(db(), *owed, {owed->arrears, owed->feeAmount, {}, owed->reduction, owed->discountAmount},
                               QDate(2025, 10, 15), QDateTime(kPaid, QTime(10, 0)), byDays, kCurrent,
                               u"产生负数5"_qs, address);
    ASSERT_TRUE(settled.itemRemoved);

    // The undo recreates the item from its last figures and adds the 300 back.
    ASSERT_TRUE(undoBy(action, db(), early).done());
    const QVariantMap item = row(u"select * from 欠费明细表 where 联系地址=:a"_qs, {{u"a"_qs, address}});
    EXPECT_EQ(Money::fromRaw(item[u"欠费金额"_qs].toLongLong()), m("300"));  // 980.5 − 100 − 98 − 482.5
    EXPECT_EQ(Money::fromRaw(item[u"减免金额"_qs].toLongLong()), m("482.5"));
    EXPECT_EQ(Money::fromRaw(item[u"优惠金额"_qs].toLongLong()), m("98"));
    EXPECT_EQ(Money::fromRaw(item[u"优惠比例"_qs].toLongLong()), m("0.1"));
    EXPECT_EQ(Money::fromRaw(item[u"滞纳金"_qs].toLongLong()), Money());
  }
}

// Each case is refused with its own message: a prepayment can only be reversed, a reversing row
// cannot be deleted, a reversed row cannot be reversed again, and a 编号 past every row is reported
// as gone. The customer's rows and the ledger's row count must be the same afterwards.
TEST_P(PaymentUndoTest, RowsThatCannotBeUndoneAreRefusedUntouched) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);
  const qint64 number = pay(request(u"户1"_qs, kCurrent, "300"));
  // Adds a bare ledger row for 户1 with the given fee and mark, and returns its 编号, which is the
  // largest so far.
  const auto insert = [&](const QString& fee, const QString& mark) {
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,交费日期,流水号2,红字反冲) "
              "values ('户1','2025',:f,100,'2025-11-01',:s,:m)"_qs,
              {{u"f"_qs, fee}, {u"m"_qs, mark}, {u"s"_qs, nextSerial()}});
    return db().scalar(u"select max(编号) from 交费明细表"_qs).toLongLong();
  };
  struct Case {
    qint64 number;
    UndoAction action;
    const char* message;
  };
  const qint64 prepaid = insert(u"预收供暖费"_qs, {});
  const qint64 reversing = insert(u"供暖年费"_qs, u"反冲"_qs);
  const qint64 reversed = insert(u"供暖年费"_qs, u"被冲"_qs);
  const Case cases[] = {
      {prepaid, UndoAction::Delete, "预收供暖费不能删除，请使用红字反冲"},
      {reversing, UndoAction::Delete, "该单为红字反冲单，不能删除，请再次收费"},
      {reversed, UndoAction::Reverse, "该单为红字反冲单，不能再进行红字反冲了"},
      {number + 1000, UndoAction::Delete, "该收费记录已经不存在（可能已被其他工作站删除），请重新查询"},
  };
  const QStringList before = state(u"户1"_qs);
  const int rows = db().scalar(u"select count(*) from 交费明细表"_qs).toInt();
  for (const Case& c : cases) {
    const UndoOutcome out = undoBy(c.action, db(), c.number);
    EXPECT_EQ(out.kind, UndoOutcome::Kind::Refused);
    EXPECT_EQ(out.message, QString::fromUtf8(c.message));
  }
  EXPECT_EQ(state(u"户1"_qs), before);
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表"_qs).toInt(), rows);
}

// The session names the clerk, but the expected refusal shows the right is read from 登陆 at undo
// time, so changing right2 after the session is built decides the outcome. A user missing from 登陆
// gets the same refusal, and no table changes.
TEST_P(PaymentUndoTest, DeleteAndReversalNeedThePaymentDeleteRightAsStoredNow) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);
  const qint64 number = pay(request(u"户1"_qs, kCurrent, "300"));
  // The clerk logged in with the right; the administrator has taken it away since.
  db().exec(u"insert into 登陆 (用户,权限,right2) values ('收费员乙','总部','1111111')"_qs);
  const UndoSession clerk{u"收费员乙"_qs, kCurrent, kUndone};
  db().exec(u"update 登陆 set right2='1110111' where 用户='收费员乙'"_qs);
  const QStringList before = everything(db());
  for (const UndoOutcome& out : {reversePayment(db(), number, clerk), deletePayment(db(), number, clerk),
                                 reversePayment(db(), number, {u"不存在的人"_qs, kCurrent, kUndone})}) {
    EXPECT_EQ(out.kind, UndoOutcome::Kind::Refused);
    EXPECT_EQ(out.message, u"您没有收费记录删除的权限，不能删除或红字反冲收费记录"_qs);
  }
  EXPECT_EQ(everything(db()), before);
  // Restoring the stored rights string lets the same session reverse.
  db().exec(u"update 登陆 set right2='1111111' where 用户='收费员乙'"_qs);
  EXPECT_TRUE(reversePayment(db(), number, clerk).done());
}

// Serial 2 is the newest when it is deleted, yet the reversal still draws 3 and the next payment
// 4. This rules out drawing max(流水号2)+1 over the rows that remain.
TEST_P(PaymentUndoTest, ASerialNumberIsNeverDrawnTwiceEvenAfterTheNewestPaymentIsDeleted) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);  // serial 1 stands
  const PaymentOutcome taken = takePayment(db(), request(u"户1"_qs, kCurrent, "300"), {u"admin"_qs, kCurrent, kPaid});
  ASSERT_TRUE(taken.taken());
  ASSERT_EQ(taken.payment->serial, 2);
  ASSERT_TRUE(deletePayment(db(), paymentNumber(2), kUndo).done());
  // Deleted as the newest: its number stays used by the receipt handed out.
  const UndoOutcome reversed = reversePayment(db(), paymentNumber(1), kUndo);
  ASSERT_TRUE(reversed.done()) << reversed.message.toStdString();
  EXPECT_EQ(reversed.reversalSerial, 3);
  PaymentRequest again = request(u"户1"_qs, kCurrent, "100");
  again.shownArrears = m("1000.5");  // the reversed 100 is owed again
  const PaymentOutcome next = takePayment(db(), again, {u"admin"_qs, kCurrent, kPaid});
  ASSERT_TRUE(next.taken()) << next.message.toStdString();
  EXPECT_EQ(next.payment->serial, 4);
}

// 户1 holds 1500, and reversing its wrong 1000 prepayment leaves 500. 户2 holds only 200 against its
// 1000 prepayment, so its reversal is refused and every table stays unchanged.
TEST_P(PaymentUndoTest, APrepaymentIsReversedOffItsBalanceOnlyWhileTheBalanceHoldsIt) {
  const auto prepay = [&](const QString& address, const char* amount) {
    // A prepayment row has an empty 交费年度 and the fee name 预收供暖费.
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,交费日期,流水号,流水号2) "
              "values (:a,'','预收供暖费',:x,'2025-11-01',:t,:s)"_qs,
              {{u"a"_qs, address}, {u"x"_qs, raw(amount)}, {u"t"_qs, paymentSerialText(nextSerial())},
               {u"s"_qs, nextSerial()}});
    return db().scalar(u"select max(编号) from 交费明细表"_qs).toLongLong();
  };
  const auto balance = [&](const QString& address) {
    return Money::fromRaw(db().scalar(u"select 剩余金额 from 预收剩余表 where 联系地址=:a"_qs, {{u"a"_qs, address}})
                              .toLongLong());
  };
  db().exec(u"insert into 预收剩余表 (联系地址,剩余金额) values ('户1',:x), ('户2',:y)"_qs,
            {{u"x"_qs, raw("1500")}, {u"y"_qs, raw("200")}});
  const qint64 wrong = prepay(u"户1"_qs, "1000");
  const qint64 used = prepay(u"户2"_qs, "1000");  // 800 of it already offset by a new year

  const UndoOutcome out = reversePayment(db(), wrong, kUndo);
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(balance(u"户1"_qs), m("500"));
  const QVariantMap opposite = row(u"select * from 交费明细表 where 流水号2=:s"_qs, {{u"s"_qs, out.reversalSerial}});
  EXPECT_EQ(opposite[u"交费金额"_qs].toLongLong(), m("-1000").raw());
  EXPECT_EQ(opposite[u"费用名称"_qs].toString(), u"预收供暖费"_qs);
  EXPECT_EQ(opposite[u"红字反冲"_qs].toString(), u"反冲"_qs);
  // Reversing the same prepayment again is refused, because it is now marked as reversed.
  EXPECT_EQ(reversePayment(db(), wrong, kUndo).message, u"该单为红字反冲单，不能再进行红字反冲了"_qs);

  const QStringList before = everything(db());
  const UndoOutcome refused = reversePayment(db(), used, kUndo);
  EXPECT_EQ(refused.kind, UndoOutcome::Kind::Refused);
  EXPECT_EQ(refused.message, u"该预收款已经在创建新年度时冲减了（预收剩余金额不足），不能红字反冲"_qs);
  EXPECT_EQ(everything(db()), before);
  EXPECT_EQ(balance(u"户2"_qs), m("200"));
}

// The first payment of 300 leaves 600.5 owed, which is the arrears the second payment of 100 is
// shown against.
TEST_P(PaymentUndoTest, ClosedDayBlocksDeleteAndReversal) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);
  const qint64 first = pay(request(u"户1"_qs, kCurrent, "300"));
  PaymentRequest rest = request(u"户1"_qs, kCurrent, "100");
  rest.shownArrears = m("600.5");
  const qint64 second = pay(rest);
  const auto refusedAsClosed = [](const UndoOutcome& out) {
    EXPECT_EQ(out.kind, UndoOutcome::Kind::Refused);
    EXPECT_TRUE(out.message.endsWith(u"已经结账完毕，不能收费了"_qs)) << out.message.toStdString();
  };

  // Deleting takes the money out of the payment's day; reversing books it on today.
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-11-01')"_qs);
  QStringList before = state(u"户1"_qs);
  refusedAsClosed(deletePayment(db(), first, kUndo));
  EXPECT_EQ(state(u"户1"_qs), before);
  // Reversing books the money on 2025-11-20, which is still open, so it succeeds even though the
  // payment's own day is closed.
  EXPECT_TRUE(reversePayment(db(), first, kUndo).done());

  // Once 2025-11-20 is closed as well, the reversal has no open day to book on.
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-11-20')"_qs);
  before = state(u"户1"_qs);
  refusedAsClosed(reversePayment(db(), second, kUndo));
  EXPECT_EQ(state(u"户1"_qs), before);
}

// This connection holds the payment advisory lock inside a transaction while two other
// workstations start reversing the same payment, and it commits only once one of them is seen
// waiting. Exactly one reversal must win with an empty message and the other be refused as already
// reversed. That leaves one 反冲 row, and the item and customer as they were before the payment.
TEST_P(PaymentUndoTest, TwoWorkstationsReversingOnePaymentReverseItOnce) {
  addCustomer(u"户1"_qs, kCurrent, u"供暖年费"_qs);
  const qint64 number = pay(request(u"户1"_qs, kCurrent, "300"));
  const auto reverse = [number](Database& other) { return reversePayment(other, number, kUndo).message; };

  // Both start while this connection holds the payment lock, so both are at the gate when it opens.
  std::optional<test::OtherWorkstation> first, second;
  {
    Transaction hold(db());
    AdvisoryLock lock(db(), LockKey::Payment);
    first.emplace(testDatabase(), reverse);
    second.emplace(testDatabase(), reverse);
    test::waitUntilAConnectionWaits(testDatabase());
    // Committing and then leaving the block releases the lock, which lets both waiting reversals
    // run.
    hold.commit();
  }
  const QStringList messages{first->result(), second->result()};
  EXPECT_EQ(messages.count(QString()), 1) << messages.join(u" / "_qs).toStdString();
  EXPECT_EQ(messages.count(u"该单为红字反冲单，不能再进行红字反冲了"_qs), 1) << messages.join(u" / "_qs).toStdString();
  EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表 where 红字反冲='反冲'"_qs).toInt(), 1);
  EXPECT_EQ(row(u"select 欠费金额 from 欠费明细表 where 联系地址='户1'"_qs)[u"欠费金额"_qs].toLongLong(), m("900.5").raw());
  EXPECT_EQ(row(u"select 已缴费用 from 客户资料 where 联系地址='户1'"_qs)[u"已缴费用"_qs].toLongLong(), m("100").raw());
}

// A child process undoes a settled payment and ends right after its n-th
// statement, for every n until it finishes: the database holds exactly the
// state before or exactly the state after the undo.
TEST_P(PaymentUndoTest, CrashAtAnyStatementLeavesTheStateBeforeOrAfter) {
  // Each action gets its own address with an 开户费 item. The item is paid in full, so the undo must
  // recreate it and set 是否欠开户费 back.
  for (const UndoAction action : {UndoAction::Reverse, UndoAction::Delete}) {
    const QString address = action == UndoAction::Reverse ? u"户1"_qs : u"户2"_qs;
    SCOPED_TRACE(address.toStdString());
    addCustomer(address, kCurrent, u"开户费"_qs);
    const qint64 number = pay(request(address, kCurrent, "900.5"));  // the item is settled and must come back
    const QStringList before = everything(db());

    int crashesBefore = 0;
    // n is the statement after which the child stops. It rises until a child finishes the undo,
    // with 100 as the limit.
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 100) << "the undo never finished";
      const int code = runInCrashingChild(testDatabase(), n, [&](Database& child) {
        return undoBy(action, child, number).done();
      });
      // Exit 0 means the child finished and kFaultExitCode means it stopped as asked; any other
      // code is a real failure.
      ASSERT_TRUE(code == 0 || code == Database::kFaultExitCode) << "statement " << n << " exit " << code;

      auto reopened = testDatabase().connect();
      // On SQLite the file must also pass integrity_check after each stop.
      if (engine() == DbEngine::SQLite) {
        EXPECT_EQ(reopened->scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs) << "statement " << n;
      }
      const QStringList now = everything(*reopened);
      reopened.reset();
      // An unchanged database must come from a child that stopped, so a child that finished must
      // have left its undo visible.
      if (now == before) {
        ASSERT_NE(code, 0) << "statement " << n;
        ++crashesBefore;
        continue;
      }
      // Not before: then the whole undo is there.
      const QVariantMap a{{u"a"_qs, address}};
      // Arrears back to 900.5, 已缴费用 back to 100, and 是否欠开户费 back to 是.
      EXPECT_EQ(row(u"select 欠费金额 from 欠费明细表 where 联系地址=:a"_qs, a)[u"欠费金额"_qs].toLongLong(), m("900.5").raw());
      const QVariantMap customer = row(u"select 已缴费用,是否欠开户费 from 客户资料 where 联系地址=:a"_qs, a);
      EXPECT_EQ(customer[u"已缴费用"_qs].toLongLong(), m("100").raw());
      EXPECT_EQ(customer[u"是否欠开户费"_qs].toString(), u"是"_qs);
      const QString mark = row(u"select 红字反冲 from 交费明细表 where 编号=:n"_qs, {{u"n"_qs, number}})[u"红字反冲"_qs].toString();
      EXPECT_EQ(mark, action == UndoAction::Reverse ? u"被冲"_qs : QString());
      // A reversal leaves the earlier payment, the reversed one and its reversing row; a delete
      // leaves only the earlier payment.
      EXPECT_EQ(db().scalar(u"select count(*) from 交费明细表 where 联系地址=:a"_qs, a).toInt(), action == UndoAction::Reverse ? 3 : 1);
      // More than five stops must have left the before state, which shows the stops landed inside
      // the undo's statements rather than only before them.
      EXPECT_GT(crashesBefore, 5);
      break;
    }
  }
}

HC_ON_BOTH_ENGINES(PaymentUndoTest);

}  // namespace
}  // namespace hc
