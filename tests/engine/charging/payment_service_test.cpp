/*
 * Tests takePayment, which takes a clerk's payment against one customer item. It checks the
 * request, writes a 交费明细表 row with the next serial, lowers or deletes the item, updates 已缴费用 and
 * the owing flags on the current or archived customer row, and can log; all of this happens in one
 * transaction. SetUp seeds one owing customer, addItem adds items, request() builds a
 * PaymentRequest, and helpers read the rows back. snapshot renders the six payment tables as
 * sorted text, so refusals, failures and crashes can be compared with the state before.
 * storedTables and restore undo a finished payment so the crash test can rerun it.
 */
#include "engine/charging/payment_service.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>

#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/crashing_child.h"
#include "support/fixtures.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

const QString kAddress = u"幸福小区1-1-101"_qs;
const QDate kToday(2025, 11, 1);
const PaymentSession kSession{u"收费员甲"_qs, u"2025"_qs, kToday};

// The tables one payment changes, each row as text; the surrogate key of a
// payment row and the clock time of a log row differ between equal runs.
using Snapshot = QMap<QString, QStringList>;
// Every table a payment may change; snapshot and storedTables both walk this list, so a table left
// out of it would escape every before/after comparison.
const QStringList kPaymentTables{u"交费明细表"_qs, u"欠费明细表"_qs, u"客户资料"_qs, u"历史客户资料"_qs, u"运行日志"_qs,
                                 u"流水号计数"_qs};

class PaymentServiceTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    setDatabaseYear(kSession.currentYear);
    addOperatorWithEveryRight(kSession.operatorName);
    // The customer starts owing on both flags with 100 already paid, so sums can be traced: 100 +
    // 500 = 600, then 600 + 480.5 = 1080.5.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费,是否欠开户费,已缴费用) values (:a,'张三','是','是',:paid)"_qs,
              {{u"a"_qs, kAddress}, {u"paid"_qs, raw("100")}});
  }

  // Fee and arrears are equal, and late fee and last late fee start at 0. The new item's 编号 is
  // returned as the highest one.
  qint64 addItem(const QString& year, const QString& name, const char* arrears, const QString& address = kAddress) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金) "
              "values (:a,:y,:n,:x,:x,0,0)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, raw(arrears)}});
    return db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }

  // shownArrears is what the clerk saw and typed is the amount text. Fee 980.5, late fee 12.5 and
  // discount 10 are the same for every request.
  static PaymentRequest request(qint64 item, const char* shownArrears, const char* typed,
                                const QString& year = u"2025"_qs) {
    PaymentRequest r;
    r.address = kAddress;
    r.customerName = u"张三"_qs;
    r.telephone = u"6612345"_qs;
    r.mobile = u"13800000000"_qs;
    r.itemNumber = item;
    r.chargeYear = year;
    r.shownArrears = m(shownArrears);
    r.feeAmount = m("980.5");
    r.lateFee = m("12.5");
    r.discountAmount = m("10");
    r.amountText = QString::fromUtf8(typed);
    r.chargeDate = kToday;
    r.invoiceNumber = u"FP-7"_qs;
    return r;
  }

  // First row only, keyed by column name; an empty map when nothing matches, which is how the
  // tests see that an item was deleted.
  QVariantMap row(const QString& sql, const QVariantMap& p = {}) {
    const ResultTable t = db().select(sql, p);
    QVariantMap out;
    if (t.rows.isEmpty()) return out;
    for (int i = 0; i < t.columns.size(); ++i) out.insert(t.columns[i], t.rows[0][i]);
    return out;
  }
  QVariantMap customer() { return row(u"select * from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kAddress}}); }
  QVariantMap item(qint64 number) { return row(u"select * from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, number}}); }
  QVariantMap payment(qint64 serial) {
    return row(u"select * from 交费明细表 where 流水号2=:s"_qs, {{u"s"_qs, serial}});
  }

  // Each row becomes its column=value cells joined by '|', and the rows are then sorted, so
  // neither row order nor insertion order affects equality.
  Snapshot snapshot(Database& on) {
    Snapshot out;
    for (const QString& table : kPaymentTables) {
      const ResultTable t = on.select(u"select * from "_qs + table);
      QStringList rows;
      for (const QVariantList& r : t.rows) {
        QStringList cells;
        for (int i = 0; i < t.columns.size(); ++i) {
          const QString& column = t.columns[i];
          if ((table == u"交费明细表" && column == u"编号") || column == u"操作时间") continue;
          cells.append(column + u'=' + r[i].toString());
        }
        rows.append(cells.join(u'|'));
      }
      rows.sort();
      out.insert(table, rows);
    }
    return out;
  }

  // The payment tables as stored, to put back after a payment ran to its end.
  QMap<QString, ResultTable> storedTables() {
    QMap<QString, ResultTable> out;
    for (const QString& table : kPaymentTables) out.insert(table, db().select(u"select * from "_qs + table));
    return out;
  }
  // Deletes and refills every table in one transaction. Each row binds its cells as :p0, :p1, … in
  // column order, so keys and times come back exactly as stored and a following snapshot equals
  // the one taken before.
  void restore(const QMap<QString, ResultTable>& tables) {
    Transaction transaction(db());
    for (auto it = tables.begin(); it != tables.end(); ++it) {
      db().exec(u"delete from "_qs + it.key());
      QStringList names;
      for (int i = 0; i < it->columns.size(); ++i) names.append(u":p%1"_qs.arg(i));
      const QString sql = u"insert into %1 (%2) values (%3)"_qs.arg(it.key(), it->columns.join(u','), names.join(u','));
      for (const QVariantList& r : it->rows) {
        QVariantMap p;
        // A null cell is bound as a plain null QVariant.
        for (int i = 0; i < r.size(); ++i) p.insert(u"p%1"_qs.arg(i), r[i].isNull() ? QVariant() : r[i]);
        db().exec(sql, p);
      }
    }
    transaction.commit();
  }
};

TEST_P(PaymentServiceTest, PartThenRestSettlesTheItemAndTheCustomer) {
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "980.5");

  // Paying 500 of 980.5 leaves 480.5 owing. As the first payment it gets serial 1, shown
  // zero-padded to seven digits.
  const PaymentOutcome part = takePayment(db(), request(number, "980.5", "500"), kSession);
  ASSERT_TRUE(part.taken()) << part.message.toStdString();
  EXPECT_EQ(part.payment->serial, 1);
  EXPECT_EQ(part.payment->serialText, u"0000001"_qs);
  EXPECT_EQ(part.payment->arrearsAfter, m("480.5"));
  EXPECT_FALSE(part.payment->itemSettled);
  const QVariantMap first = payment(1);
  EXPECT_EQ(first[u"交费金额"_qs].toLongLong(), m("500").raw());
  EXPECT_EQ(first[u"欠费金额"_qs].toLongLong(), m("480.5").raw());
  EXPECT_EQ(first[u"流水号"_qs].toString(), u"0000001"_qs);
  EXPECT_EQ(first[u"费用名称"_qs].toString(), u"供暖年费"_qs);
  // 联系电话 joins the request's telephone and mobile with one space.
  EXPECT_EQ(first[u"联系电话"_qs].toString(), u"6612345 13800000000"_qs);
  EXPECT_EQ(first[u"操作员"_qs].toString(), kSession.operatorName);
  EXPECT_EQ(first[u"交费日期"_qs].toString(), u"2025-11-01"_qs);
  EXPECT_EQ(item(number)[u"欠费金额"_qs].toLongLong(), m("480.5").raw());
  // 上次收取滞纳金 takes the request's late fee of 12.5.
  EXPECT_EQ(item(number)[u"上次收取滞纳金"_qs].toLongLong(), m("12.5").raw());
  EXPECT_EQ(customer()[u"已缴费用"_qs].toLongLong(), m("600").raw());
  EXPECT_EQ(customer()[u"是否欠费"_qs].toString(), u"是"_qs);

  // 1000 typed against 480.5 owing: only 480.5 is paid, 1000 − 480.5 = 519.5 comes back as change,
  // and the item is settled.
  PaymentRequest rest = request(number, "480.5", "1000");
  rest.discountAmount = m("20");
  const PaymentOutcome done = takePayment(db(), rest, kSession);
  ASSERT_TRUE(done.taken()) << done.message.toStdString();
  EXPECT_EQ(done.payment->serialText, u"0000002"_qs);
  EXPECT_EQ(done.payment->paid, m("480.5"));
  EXPECT_EQ(done.payment->change, m("519.5"));
  EXPECT_TRUE(done.payment->itemSettled);
  EXPECT_EQ(payment(2)[u"交费金额"_qs].toLongLong(), m("480.5").raw());
  EXPECT_EQ(payment(2)[u"欠费金额"_qs].toLongLong(), 0);
  // The item's discount is stamped on its earlier payment too.
  EXPECT_EQ(payment(1)[u"优惠金额"_qs].toLongLong(), m("20").raw());
  // A settled item is deleted, which row() reports as an empty map.
  EXPECT_TRUE(item(number).isEmpty());
  // 600 + 480.5 = 1080.5, and with no item left the customer no longer owes.
  EXPECT_EQ(customer()[u"已缴费用"_qs].toLongLong(), m("1080.5").raw());
  EXPECT_EQ(customer()[u"是否欠费"_qs].toString(), u"否"_qs);
  EXPECT_EQ(customer()[u"最后缴纳日期"_qs].toString(), u"2025-11-01"_qs);
}

TEST_P(PaymentServiceTest, EarlierYearSettlesOnTheArchivedRowAndClearsItsFlags) {
  // The 2024 archived row starts owing on both flags with nothing paid.
  db().exec(u"insert into 历史客户资料 (联系地址,年度,是否欠费,是否欠开户费,已缴费用) values (:a,'2024','是','是',0)"_qs,
            {{u"a"_qs, kAddress}});
  const qint64 opening = addItem(u"2024"_qs, u"开户费"_qs, "300");
  addItem(u"2025"_qs, u"供暖年费"_qs, "980.5");  // another year's item does not keep the 2024 flag

  // Paying the 2024 开户费 in full lands on the 2024 archived row: its 已缴费用 becomes 300 and both
  // flags clear.
  const PaymentOutcome out = takePayment(db(), request(opening, "300", "300", u"2024"_qs), kSession);
  ASSERT_TRUE(out.taken()) << out.message.toStdString();
  const QVariantMap archived =
      row(u"select * from 历史客户资料 where 联系地址=:a and 年度='2024'"_qs, {{u"a"_qs, kAddress}});
  EXPECT_EQ(archived[u"已缴费用"_qs].toLongLong(), m("300").raw());
  EXPECT_EQ(archived[u"是否欠开户费"_qs].toString(), u"否"_qs);
  EXPECT_EQ(archived[u"是否欠费"_qs].toString(), u"否"_qs);
  // The current row is untouched.
  EXPECT_EQ(customer()[u"已缴费用"_qs].toLongLong(), m("100").raw());
  EXPECT_EQ(customer()[u"是否欠费"_qs].toString(), u"是"_qs);
}

TEST_P(PaymentServiceTest, SplitThatLeavesExactlyZeroIsAFullPayment) {
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "500");
  // With empty amount text the split alone gives the amount: 300 + 200 = 500, exactly the arrears,
  // so the item is settled.
  PaymentRequest r = request(number, "500", "");
  r.split = PaymentSplit{m("300"), m("200"), {}, {}, {}};
  const PaymentOutcome out = takePayment(db(), r, kSession);
  ASSERT_TRUE(out.taken()) << out.message.toStdString();
  const QVariantMap p = payment(1);
  EXPECT_EQ(p[u"交费金额"_qs].toLongLong(), m("500").raw());
  // The first two parts land in 现金 and 银行卡; an absent part is stored as 0.
  EXPECT_EQ(p[u"现金"_qs].toLongLong(), m("300").raw());
  EXPECT_EQ(p[u"银行卡"_qs].toLongLong(), m("200").raw());
  EXPECT_EQ(p[u"支票"_qs].toLongLong(), 0);
  EXPECT_TRUE(item(number).isEmpty());
  EXPECT_EQ(customer()[u"是否欠费"_qs].toString(), u"否"_qs);
}

TEST_P(PaymentServiceTest, NegativeRemainderIsLogged) {
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "-50");
  // Arrears of -50 with -20 typed: -50 − (-20) = -30 remains.
  const PaymentOutcome out = takePayment(db(), request(number, "-50", "-20"), kSession);
  ASSERT_TRUE(out.taken()) << out.message.toStdString();
  EXPECT_EQ(item(number)[u"欠费金额"_qs].toLongLong(), m("-30").raw());
  // A negative remainder writes one 运行日志 row for the operator, with 行为 产生负数3.
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='产生负数3' and 用户名=:u"_qs,
                        {{u"u"_qs, kSession.operatorName}})
                .toLongLong(),
            1);
}

TEST_P(PaymentServiceTest, CreditIsGivenBackOnlyByANegativeAmount) {
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "-50");
  const QString refused = u"该欠费记录的欠费金额为-50（已多收），不能再收费；如需退还多收的款项，请输入负数的交费金额"_qs;
  const Snapshot before = snapshot(db());
  PaymentRequest typed = request(number, "-50", "30");
  PaymentRequest split = request(number, "-50", "");
  split.split = PaymentSplit{m("30"), {}, {}, {}, {}};
  // A positive typed amount and a positive split are refused with the same message. paymentRefusal
  // returns that message without taking anything, and the tables stay as they were.
  for (const PaymentRequest& r : {typed, split}) {
    const PaymentOutcome out = takePayment(db(), r, kSession);
    EXPECT_EQ(out.kind, PaymentOutcome::Kind::Refused);
    EXPECT_EQ(out.message, refused);
    EXPECT_EQ(paymentRefusal(db(), r, kSession), refused);
    EXPECT_EQ(snapshot(db()), before);
  }

  // Typed as a refund, the whole credit is given back and no more.
  const PaymentOutcome out = takePayment(db(), request(number, "-50", "-80"), kSession);
  ASSERT_TRUE(out.taken()) << out.message.toStdString();
  EXPECT_EQ(out.payment->paid, m("-50"));
  EXPECT_EQ(out.payment->change, m("-30"));
  EXPECT_TRUE(item(number).isEmpty());
  EXPECT_EQ(payment(out.payment->serial)[u"交费金额"_qs].toLongLong(), m("-50").raw());
}

TEST_P(PaymentServiceTest, EachRefusalWritesNothing) {
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "980.5");
  // The same arrears under another address, for the case of another customer's item.
  const qint64 foreign = addItem(u"2025"_qs, u"供暖年费"_qs, "980.5", u"别人家"_qs);
  // Closes the books for the day before kToday, so a charge dated then is refused as already
  // closed.
  db().exec(u"insert into 每日结账记录 (结账日期) values ('2025-10-31')"_qs);
  const QString fillIn = u"请填写收费金额！！"_qs;
  const QString stale = u"该欠费记录已经变化（可能其他工作站刚收过费），请重新加载欠费记录后再收费"_qs;

  struct Case {
    const char* name;
    std::function<void(PaymentRequest&)> change;
    PaymentOutcome::Kind kind;
    QString message;
  };
  // From one valid request each case changes one thing. A closed day has its own message; two days
  // ahead or back is out of range. Empty, zero, negative against positive arrears, or non-numeric
  // text asks for the amount; more than two decimals quotes the text typed. A split above the
  // arrears (600 + 400 = 1000 > 980.5) is refused, unlike a typed amount, which returns change. A
  // missing item or year asks for an item. Another customer's item, or arrears other than those
  // shown, reports Stale.
  const QList<Case> cases{
      {"closed day", [](PaymentRequest& r) { r.chargeDate = kToday.addDays(-1); }, PaymentOutcome::Kind::Refused,
       kToday.addDays(-1).toString(u"yyyy-MM-dd"_qs) + u"已经结账完毕，不能收费了"_qs},
      {"day after tomorrow", [](PaymentRequest& r) { r.chargeDate = kToday.addDays(2); },
       PaymentOutcome::Kind::Refused, u"收费日期超出限制"_qs},
      {"yesterday", [](PaymentRequest& r) { r.chargeDate = kToday.addDays(-2); }, PaymentOutcome::Kind::Refused,
       u"收费日期超出限制"_qs},
      {"empty", [](PaymentRequest& r) { r.amountText = {}; }, PaymentOutcome::Kind::Refused, fillIn},
      {"zero", [](PaymentRequest& r) { r.amountText = u"0"_qs; }, PaymentOutcome::Kind::Refused, fillIn},
      {"zero with decimals", [](PaymentRequest& r) { r.amountText = u"0.00"_qs; }, PaymentOutcome::Kind::Refused,
       fillIn},
      {"negative against arrears", [](PaymentRequest& r) { r.amountText = u"-5"_qs; },
       PaymentOutcome::Kind::Refused, fillIn},
      {"junk", [](PaymentRequest& r) { r.amountText = u"5元"_qs; }, PaymentOutcome::Kind::Refused, fillIn},
      {"a tenth of a fen", [](PaymentRequest& r) { r.amountText = u"500.001"_qs; }, PaymentOutcome::Kind::Refused,
       u"交费金额“500.001”最多只能有两位小数（精确到分）"_qs},
      {"four decimals", [](PaymentRequest& r) { r.amountText = u"0.0001"_qs; }, PaymentOutcome::Kind::Refused,
       u"交费金额“0.0001”最多只能有两位小数（精确到分）"_qs},
      {"split part below a fen",
       [](PaymentRequest& r) { r.split = PaymentSplit{m("300"), {}, m("0.005"), {}, {}}; },
       PaymentOutcome::Kind::Refused, u"转账支付“0.005”最多只能有两位小数（精确到分）"_qs},
      {"split above arrears",
       [](PaymentRequest& r) { r.split = PaymentSplit{m("600"), m("400"), {}, {}, {}}; },
       PaymentOutcome::Kind::Refused, u"交费金额不能大于欠费金额"_qs},
      {"no item", [](PaymentRequest& r) { r.itemNumber = 0; }, PaymentOutcome::Kind::Refused,
       u"请在右侧选择具体收哪个欠费记录,[收费年度错误]"_qs},
      {"no year", [](PaymentRequest& r) { r.chargeYear = {}; }, PaymentOutcome::Kind::Refused,
       u"请在右侧选择具体收哪个欠费记录,[收费年度错误]"_qs},
      {"another customer's item", [&](PaymentRequest& r) { r.itemNumber = foreign; }, PaymentOutcome::Kind::Stale,
       stale},
      {"arrears changed since shown", [](PaymentRequest& r) { r.shownArrears = m("990.5"); },
       PaymentOutcome::Kind::Stale, stale},
  };
  const Snapshot before = snapshot(db());
  for (const Case& c : cases) {
    PaymentRequest r = request(number, "980.5", "500");
    c.change(r);
    const PaymentOutcome out = takePayment(db(), r, kSession);
    EXPECT_EQ(out.kind, c.kind) << c.name;
    EXPECT_EQ(out.message, c.message) << c.name;
    // Every case must leave the tables exactly as before.
    EXPECT_EQ(snapshot(db()), before) << c.name;
  }
}

TEST_P(PaymentServiceTest, DatabaseFailureRollsEverythingBack) {
  // The item's customer row is gone: the payment row already written must go too.
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "980.5");
  // With the customer row deleted, the payment fails partway.
  db().exec(u"delete from 客户资料"_qs);
  const Snapshot before = snapshot(db());
  const PaymentOutcome out = takePayment(db(), request(number, "980.5", "500"), kSession);
  EXPECT_EQ(out.kind, PaymentOutcome::Kind::Failed);
  // takePayment returns the database failure as Failed, with the error after a fixed prefix,
  // instead of throwing.
  EXPECT_TRUE(out.message.startsWith(u"交费失败,错误提示："_qs)) << out.message.toStdString();
  EXPECT_EQ(snapshot(db()), before);
}

// A child process takes the payment and ends right after its n-th statement,
// for every n up to the one where it finishes: the database must open whole
// and hold exactly the state before or exactly the state after the payment.
TEST_P(PaymentServiceTest, CrashAtAnyStatementLeavesTheStateBeforeOrAfter) {
  const qint64 number = addItem(u"2025"_qs, u"供暖年费"_qs, "980.5");
  const PaymentRequest r = request(number, "980.5", "1000");
  // One full payment in this process records the after state; restore then puts the tables back,
  // and the ASSERT checks that it did so exactly.
  const QMap<QString, ResultTable> stored = storedTables();
  const Snapshot before = snapshot(db());
  ASSERT_TRUE(takePayment(db(), r, kSession).taken());
  const Snapshot after = snapshot(db());
  restore(stored);
  ASSERT_EQ(snapshot(db()), before);

  int crashesBefore = 0;
  // runInCrashingChild ends the child after its n-th statement. The loop stops at the first n
  // where the child finishes normally with exit 0, and 100 bounds the search.
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "the payment never finished";
    const int code = runInCrashingChild(testDatabase(), n, [&](Database& child) {
      return takePayment(child, r, kSession).taken();
    });
    // Any exit other than success or the deliberate fault code means the child died some other
    // way.
    ASSERT_TRUE(code == 0 || code == Database::kFaultExitCode) << "statement " << n << " exit " << code;

    auto reopened = testDatabase().connect();
    if (engine() == DbEngine::SQLite) {
      // integrity_check exists only on SQLite; the file must answer ok after every crash.
      EXPECT_EQ(reopened->scalar(u"PRAGMA integrity_check"_qs).toString(), u"ok"_qs) << "statement " << n;
    }
    const Snapshot now = snapshot(*reopened);
    // The reopened connection is closed before restore writes or the next child connects.
    reopened.reset();
    EXPECT_TRUE(now == before || now == after) << "statement " << n;
    if (code == 0) {
      EXPECT_EQ(now, after);
      // Crashes inside the transaction happened, and left nothing behind.
      EXPECT_GT(crashesBefore, 5);
      break;
    }
    // A crash that left the after state is undone by restore, so the next n starts again from
    // before.
    if (now == before) ++crashesBefore;
    else restore(stored);
  }
}

HC_ON_BOTH_ENGINES(PaymentServiceTest);

}  // namespace
}  // namespace hc
