/*
 * Tests regenerateFeeItems, which rewrites one customer's current-year fee items, against a real
 * schema on both database engines. The fixture helpers seed rows in 客户资料, 欠费明细表 and 交费明细表, and
 * build a FeeItemsRequest whose entry mirrors the seeded customer. Each test then runs the
 * regeneration in a committed transaction and reads back two things: the items as a
 * name-to-owed-amount map, and the customer row as a column map. Together the tests cover the
 * messages and their order, the items kept or replaced by status and ticked boxes, the counters
 * reset on the customer row, the run log for a lowered fee, refusals with rollback, and the need
 * for an open transaction.
 */
#include "engine/customers/fee_items.h"

#include <gtest/gtest.h>

#include <QMap>

#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Parses decimal text into Money. raw() gives the stored integer, which is the form bound into SQL
// parameters and compared against column values.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

const QString kYear = u"2025"_qs;
const QDate kToday(2025, 11, 1);

class FeeItemsTest : public test::SchemaTest {
 protected:
  // A current customer as the window writes it before the regeneration runs;
  // leftover discounts, late fees and opening data show what the run resets.
  void addCustomer(const QString& address, const QString& status, const char* heatingFee) {
    // Every leftover money column is bound to the same raw 7 (:旧). After a run, a column reading
    // zero was reset and one still reading 7 was kept. The fixed 2019-09-01 opening date likewise
    // shows whether the run rewrote it.
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,客户地区,小区名称,客户类型,供热面积,供热标准,热费金额,当前状态,"
              "减免金额,优惠金额,优惠比例,滞纳金,开户滞纳金,已缴费用,开户日期,开户费,应收停供费,应收撤网费,应收占网费) "
              "values (:a,'张三','一区','幸福小区','居民',:面积,:标准,:热费,:状态,:旧,:旧,:旧,:旧,:旧,:旧,'2019-09-01',:旧,:旧,:旧,:旧)"_qs,
              {{u"a"_qs, address}, {u"面积"_qs, raw("40.5")}, {u"标准"_qs, raw("22.8")},
               {u"热费"_qs, raw(heatingFee)}, {u"状态"_qs, status}, {u"旧"_qs, raw("7")}});
  }
  void addItem(const QString& address, const QString& year, const QString& name, const char* amount) {
    // Each item starts with 欠费金额 equal to 费用金额, and with 5 in 滞纳金, 上次收取滞纳金 and 减免金额. A row that
    // still carries the 5 was not rewritten, so items() with `fresh` catches it.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金,减免金额) "
              "values (:a,:y,:n,:x,:x,:lf,:lf,:lf)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, raw(amount)}, {u"lf"_qs, raw("5")}});
  }
  void addPayment(const QString& address, const QString& name, const char* amount) {
    // The pre-increment gives each payment a distinct 流水号2, starting at 1 within a test.
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2) values (:a,:y,:n,:x,:s)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, kYear}, {u"n"_qs, name}, {u"x"_qs, raw(amount)}, {u"s"_qs, ++serial_}});
  }

  // The year's items as name -> owed amount. With `fresh`, a charged amount
  // that differs, or a late fee or reduction left on an item shows as a failure
  // ("物业费" is not rewritten and keeps its own).
  QMap<QString, Money> items(const QString& address, const QString& year = kYear, bool fresh = true) {
    QMap<QString, Money> out;
    for (const QVariantList& r : db().select(u"select 费用名称,欠费金额,费用金额,滞纳金,减免金额,优惠金额 from 欠费明细表 "
                                             "where 联系地址=:a and 交费年度=:y"_qs,
                                             {{u"a"_qs, address}, {u"y"_qs, year}})
                                     .rows) {
      const QString name = r[0].toString();
      // A fee name must appear once per year, so a duplicate row that survives the run fails here.
      EXPECT_FALSE(out.contains(name)) << "two rows of " << name.toStdString();
      if (fresh && name != u"物业费") {
        // A freshly written item owes exactly what it charges: 欠费金额 equals 费用金额.
        EXPECT_EQ(r[1], r[2]) << name.toStdString();
        EXPECT_EQ(r[3].toLongLong() + r[4].toLongLong() + r[5].toLongLong(), 0) << name.toStdString();
      }
      // The map holds the owed amount (欠费金额), not the charged one. Tests that also need 费用金额 query
      // it directly.
      out.insert(name, Money::fromRaw(r[1].toLongLong()));
    }
    return out;
  }
  QVariantMap customer(const QString& address) {
    const ResultTable t = db().select(u"select * from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}});
    QVariantMap out;
    // rows.value(0) yields an empty list when no row matches, so each column maps to an invalid
    // QVariant rather than reading out of range.
    for (int i = 0; i < t.columns.size(); ++i) out.insert(t.columns[i], t.rows.value(0).value(i));
    return out;
  }
  static Money money(const QVariantMap& row, const QString& column) {
    return Money::fromRaw(row.value(column).toLongLong());
  }

  // The entry repeats addCustomer's area 40.5 and standard 22.8 so the run sees the same customer
  // the row describes.
  FeeItemsRequest request(const QString& address, const QString& status, const char* heatingFee) {
    FeeItemsRequest r;
    r.entry = {address, u"张三"_qs, u"一区"_qs, u"幸福小区"_qs, u"居民"_qs, m("40.5"), m("22.8"), m(heatingFee),
               status, Money()};
    r.chargeYear = kYear;
    r.today = kToday;
    r.operatorName = u"李四"_qs;
    return r;
  }
  // The result is assigned to r.opening, which the tests dereference with ->. It gives the status
  // and heating fee the run compares against as the state before the edit.
  static CustomerAtOpening opened(const QString& status, const char* heatingFee) {
    return {m(heatingFee), status, Money()};
  }

  // Commits so later selects see the rows. Calling regenerateFeeItems with no open transaction
  // throws std::logic_error, as the last test shows.
  FeeItemsResult regenerate(const FeeItemsRequest& r) {
    Transaction t(db());
    FeeItemsResult result = regenerateFeeItems(db(), r, settings);
    t.commit();
    return result;
  }

  // Default-constructed. Each test sets only the rates and mode it needs; with jisuan_jingdu
  // unset, amounts lose their fraction (277.02 becomes 277).
  FeeSettings settings;
  int serial_ = 0;
};

TEST_P(FeeItemsTest, NewCustomersGetTheirItemsAndMessagesInOrder) {
  settings.jisuan_jingdu = u"角"_qs;
  settings.kaihufei_guding = m("300");
  settings.tinggongfei_bilv = m("30");
  settings.chewangfei_bilv = m("10");

  // 使用 with an opening fee: the heating fee comes first.
  addCustomer(u"A"_qs, u"使用"_qs, "923.4");
  FeeItemsRequest r = request(u"A"_qs, u"使用"_qs, "923.4");
  r.boxes.newAccount = r.boxes.openingFee = true;
  FeeItemsResult result = regenerate(r);
  // The heating message carries no 元 while the other fees do. The order here is heating first,
  // then the opening fee.
  EXPECT_EQ(result.messages, (QStringList{u"生成923.4供暖年费"_qs, u"生成300元开户费"_qs}));
  EXPECT_TRUE(result.runLog.isEmpty());
  // 开户费 is the fixed kaihufei_guding of 300; with a nonzero fixed amount no area price enters.
  EXPECT_EQ(items(u"A"_qs), (QMap<QString, Money>{{u"供暖年费"_qs, m("923.4")}, {u"开户费"_qs, m("300")}}));
  QVariantMap row = customer(u"A"_qs);
  EXPECT_EQ(row[u"是否欠费"_qs], u"是"_qs);
  EXPECT_EQ(row[u"是否欠开户费"_qs], u"是"_qs);
  EXPECT_EQ(row[u"新开户"_qs], u"是"_qs);
  // Ticking a new account sets the opening date to r.today (kToday).
  EXPECT_EQ(row[u"开户日期"_qs], u"2025-11-01"_qs);
  EXPECT_EQ(money(row, u"开户费"_qs), m("300"));
  for (const QString& zeroed : {u"已缴费用"_qs, u"减免金额"_qs, u"优惠金额"_qs, u"优惠比例"_qs, u"滞纳金"_qs,
                                u"开户滞纳金"_qs, u"应收停供费"_qs, u"应收撤网费"_qs, u"应收占网费"_qs})
    EXPECT_EQ(money(row, zeroed), Money()) << zeroed.toStdString();

  // 停供 with the stop fee (30 % of 923.4) and an occupancy fee whose ratio is
  // 0: its item is written, but a new customer hears nothing of a zero amount.
  addCustomer(u"B"_qs, u"停供"_qs, "0");
  r = request(u"B"_qs, u"停供"_qs, "0");
  r.boxes.stopHeating = r.boxes.occupancy = true;
  result = regenerate(r);
  // The stop fee comes from area × standard, not the entered heating fee of 0: 40.5 × 22.8 =
  // 923.4, and 30 % of that is 277.02, which 角 mode gives as 277.
  EXPECT_EQ(result.messages, QStringList{u"生成277元停供费"_qs});
  // zhanyongfei_bilv is unset, so 占网费 is written at zero and not announced.
  EXPECT_EQ(items(u"B"_qs), (QMap<QString, Money>{{u"停供费"_qs, m("277")}, {u"占网费"_qs, Money()}}));
  row = customer(u"B"_qs);
  EXPECT_EQ(row[u"是否欠费"_qs], u"是"_qs);
  EXPECT_EQ(row[u"是否欠开户费"_qs], u"否"_qs);
  EXPECT_EQ(row[u"新开户"_qs], u"否"_qs);
  EXPECT_EQ(row[u"开户日期"_qs], u"2019-09-01"_qs);  // no account opened now
  EXPECT_EQ(money(row, u"应收停供费"_qs), m("277"));
  EXPECT_EQ(money(row, u"应收占网费"_qs), Money());

  // Only a zero fee ticked: the item stays, the customer owes nothing.
  addCustomer(u"C"_qs, u"占用"_qs, "0");
  r = request(u"C"_qs, u"占用"_qs, "0");
  r.boxes.occupancy = true;
  // A zero item alone leaves 是否欠费 at 否 and produces no message.
  EXPECT_TRUE(regenerate(r).messages.isEmpty());
  EXPECT_EQ(items(u"C"_qs), (QMap<QString, Money>{{u"占网费"_qs, Money()}}));
  EXPECT_EQ(customer(u"C"_qs)[u"是否欠费"_qs], u"否"_qs);
}

TEST_P(FeeItemsTest, TheHeatingItemFollowsTheModeOnBothEngines) {
  struct Case { const char *mode, *area, *standard, *item, *message; };
  int n = 0;
  for (const Case& c : {Case{"取整", "40.5", "22.8", "923", "生成923供暖年费"},
                        Case{"四舍五入", "40.5", "22.8", "923", "生成923供暖年费"},
                        Case{"角", "40.5", "22.8", "923.4", "生成923.4供暖年费"},
                        Case{"角分", "40.5", "22.8", "923.4", "生成923.4供暖年费"},
                        Case{"四舍五入", "10", "22.85", "229", "生成229供暖年费"},
                        Case{"取整", "10", "22.85", "228", "生成228供暖年费"}}) {
    SCOPED_TRACE(std::string(c.area) + " x " + c.standard + " " + c.mode);
    settings.jisuan_jingdu = QString::fromUtf8(c.mode);
    const QString address = u"户%1"_qs.arg(++n);
    // The fee is computed by the rule under test and fed in as the entry's heating fee, so the
    // item must match the rule's rounding. For example, 10 × 22.85 = 228.5 gives 228 under 取整 and
    // 229 under 四舍五入.
    const Money fee = heatingFee(m(c.area), m(c.standard), settings);
    addCustomer(address, u"使用"_qs, "0");
    FeeItemsRequest r = request(address, u"使用"_qs, "0");
    r.entry.area = m(c.area);
    r.entry.standard = m(c.standard);
    r.entry.heatingFee = fee;
    EXPECT_EQ(regenerate(r).messages, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(items(address), (QMap<QString, Money>{{u"供暖年费"_qs, m(c.item)}}));
    // The item row also carries the entry's area, stored as its raw integer.
    EXPECT_EQ(db().scalar(u"select 供热面积 from 欠费明细表 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toLongLong(),
              m(c.area).raw());
  }
}

// Each case edits a customer opened as 使用 at 923 whose year already holds two heating rows, a 撤网费
// row, a paid 物业费 row and a 2024 heating row. Without a mode, amounts are cut to whole units: 30 %
// of 923.4 gives 277, 10 % gives 92, 15 % gives 138, and 5 × 40.5 gives 202.
TEST_P(FeeItemsTest, AnEditRewritesTheYearsItemsByStatus) {
  settings.tinggongfei_bilv = m("30");
  settings.chewangfei_bilv = m("10");
  settings.zhanyongfei_bilv = m("15");
  settings.kaihufei_jiage = m("5");
  struct Case {
    const char16_t* status;
    FeeBoxes boxes;
    QMap<QString, Money> items;
    QStringList messages;
    const char* owes;
  };
  // 物业费 is never rewritten by a status change, so every expected map includes it.
  const QMap<QString, Money> property{{u"物业费"_qs, m("100")}};
  auto with = [&](QMap<QString, Money> more) {
    more.insert(property);
    return more;
  };
  int n = 0;
  for (const Case& c : {
           // 使用 -> 停供 replaces the heating item by the stop item.
           Case{u"停供", {.stopHeating = true}, with({{u"停供费"_qs, m("277")}}), {u"生成277元停供费"_qs}, "是"},
           Case{u"停供", {}, property, {}, "否"},  // box not ticked: no stop item
           Case{u"撤网户", {.withdrawal = true}, with({{u"撤网费"_qs, m("92")}}), {u"生成92元撤网费"_qs}, "是"},
           Case{u"占用", {.occupancy = true}, with({{u"占网费"_qs, m("138")}}), {u"生成138元占网费"_qs}, "是"},
           Case{u"仅开户", {.newAccount = true, .openingFee = true}, with({{u"开户费"_qs, m("202")}}),
                {u"生成202元开户费"_qs}, "否"},
           Case{u"未联网", {}, property, {}, "否"},
           Case{u"未签协议", {}, property, {}, "否"},
           // Still 使用: the heating item is written again (in place) after the opening fee; a stop
           // fee ticked for a heated customer is not written and not announced.
           Case{u"使用", {.openingFee = true, .stopHeating = true},
                with({{u"开户费"_qs, m("202")}, {u"供暖年费"_qs, m("923")}}),
                {u"生成202元开户费"_qs, u"生成923供暖年费"_qs}, "是"},
       }) {
    const QString status = QString::fromUtf16(c.status);
    SCOPED_TRACE(status.toStdString());
    const QString address = u"户%1"_qs.arg(++n);
    const bool inUse = status == u"使用";
    // Only a customer still in use keeps a heating fee; other statuses carry zero.
    addCustomer(address, status, inUse ? "923" : "0");
    addItem(address, kYear, u"供暖年费"_qs, "923");
    addItem(address, kYear, u"供暖年费"_qs, "923");  // a second row of one fee name does not survive
    addItem(address, kYear, u"撤网费"_qs, "50");
    addItem(address, kYear, u"物业费"_qs, "100");
    addItem(address, u"2024"_qs, u"供暖年费"_qs, "900");
    addPayment(address, u"物业费"_qs, "100");  // property payments do not stop the rebuild

    FeeItemsRequest r = request(address, status, inUse ? "923" : "0");
    r.boxes = c.boxes;
    // Every case starts from the same opened state, so the result depends only on the new status
    // and boxes.
    r.opening = opened(u"使用"_qs, "923");
    const FeeItemsResult result = regenerate(r);
    EXPECT_EQ(result.messages, c.messages);
    EXPECT_TRUE(result.runLog.isEmpty());
    EXPECT_EQ(items(address), c.items);
    // fresh is false because the untouched 2024 row still holds its seeded late fee of 5.
    EXPECT_EQ(items(address, u"2024"_qs, false), (QMap<QString, Money>{{u"供暖年费"_qs, m("900")}}));

    const QVariantMap row = customer(address);
    EXPECT_EQ(row[u"是否欠费"_qs], QString::fromUtf8(c.owes));
    // value() returns Money() for a fee not written, so a missing item expects a zero receivable.
    EXPECT_EQ(money(row, u"应收停供费"_qs), c.items.value(u"停供费"_qs));
    EXPECT_EQ(money(row, u"应收撤网费"_qs), c.items.value(u"撤网费"_qs));
    EXPECT_EQ(money(row, u"应收占网费"_qs), c.items.value(u"占网费"_qs));
    EXPECT_EQ(money(row, u"开户费"_qs), c.items.value(u"开户费"_qs));
    EXPECT_EQ(row[u"是否欠开户费"_qs], c.boxes.openingFee ? u"是"_qs : u"否"_qs);
    EXPECT_EQ(row[u"开户日期"_qs], c.boxes.openingFee ? u"2025-11-01"_qs : u"2019-09-01"_qs);
    // The recorded property payment stays in the paid total.
    EXPECT_EQ(money(row, u"已缴费用"_qs), m("100"));
    // A changed status drops the old discounts; the late fees of the row stay.
    EXPECT_EQ(money(row, u"减免金额"_qs), inUse ? m("7") : Money());
    EXPECT_EQ(money(row, u"优惠比例"_qs), inUse ? m("7") : Money());
    EXPECT_EQ(money(row, u"滞纳金"_qs), m("7"));
  }
}

TEST_P(FeeItemsTest, ARewrittenItemKeepsItsNumber) {
  addCustomer(u"A"_qs, u"使用"_qs, "800");
  addItem(u"A"_qs, kYear, u"供暖年费"_qs, "923");
  // Lowering the fee from 923 to 800 must update this row in place, so its 编号 is the same
  // afterwards.
  const QVariant before = db().scalar(u"select 编号 from 欠费明细表 where 联系地址='A'"_qs);
  FeeItemsRequest r = request(u"A"_qs, u"使用"_qs, "800");
  r.opening = opened(u"使用"_qs, "923");
  regenerate(r);
  EXPECT_EQ(items(u"A"_qs), (QMap<QString, Money>{{u"供暖年费"_qs, m("800")}}));
  EXPECT_EQ(db().scalar(u"select 编号 from 欠费明细表 where 联系地址='A'"_qs), before);
}

// Only a drop in the heating fee with the status still 使用 writes one 产生负数1 entry. A rise, no
// change, or a drop to 0 with a move to 停供 writes none, and 923.5 to 923.45 shows that any drop
// counts.
TEST_P(FeeItemsTest, ALoweredHeatingFeeIsLoggedAsProducingANegative) {
  struct Case { const char *before, *after; const char16_t* beforeStatus; const char16_t* afterStatus; bool logged; };
  int n = 0;
  for (const Case& c : {Case{"923", "800", u"使用", u"使用", true}, Case{"800", "923", u"使用", u"使用", false},
                        Case{"923", "923", u"使用", u"使用", false}, Case{"923", "0", u"使用", u"停供", false},
                        Case{"923.5", "923.45", u"使用", u"使用", true}}) {
    SCOPED_TRACE(std::string(c.before) + " -> " + c.after);
    const QString address = u"户%1"_qs.arg(++n);
    addCustomer(address, QString::fromUtf16(c.afterStatus), c.after);
    FeeItemsRequest r = request(address, QString::fromUtf16(c.afterStatus), c.after);
    r.opening = opened(QString::fromUtf16(c.beforeStatus), c.before);
    const FeeItemsResult result = regenerate(r);
    // The remark holds both amounts. Selecting by it isolates this case's log row, since the table
    // is shared by every case.
    const QString remark = u"原收费金额是：%1现收费金额是：%2"_qs.arg(m(c.before).toString(), m(c.after).toString());
    const ResultTable log = db().select(u"select 用户名,行为,备注 from 运行日志 where 备注=:b"_qs, {{u"b"_qs, remark}});
    if (c.logged) {
      ASSERT_EQ(result.runLog.size(), 1);
      EXPECT_EQ(result.runLog[0].xingwei, u"产生负数1"_qs);
      EXPECT_EQ(result.runLog[0].beizhu, remark);
      ASSERT_EQ(log.rowCount(), 1);
      // The log row names the request's operatorName.
      EXPECT_EQ(log.rows[0], (QVariantList{u"李四"_qs, u"产生负数1"_qs, remark}));
    } else {
      EXPECT_TRUE(result.runLog.isEmpty());
      EXPECT_EQ(log.rowCount(), 0);
    }
  }
}

TEST_P(FeeItemsTest, PropertyItemFollowsAChangedTotalOnlyWhereOneExists) {
  addCustomer(u"A"_qs, u"使用"_qs, "923");
  addItem(u"A"_qs, kYear, u"物业费"_qs, "100");
  addItem(u"A"_qs, u"2024"_qs, u"物业费"_qs, "100");
  addCustomer(u"B"_qs, u"使用"_qs, "923");
  // Both customers change the property total from 100 to 120.5. Only A has a current-year 物业费 item
  // to rewrite; B gets none created.
  for (const QString& address : {u"A"_qs, u"B"_qs}) {
    FeeItemsRequest r = request(address, u"使用"_qs, "923");
    r.opening = opened(u"使用"_qs, "923");
    r.opening->propertyFeeTotal = m("100");
    r.entry.propertyFeeTotal = m("120.5");
    regenerate(r);
  }
  EXPECT_EQ(items(u"A"_qs), (QMap<QString, Money>{{u"供暖年费"_qs, m("923")}, {u"物业费"_qs, m("120.5")}}));
  // items() reports only the owed amount, so the charged 费用金额 is checked separately.
  EXPECT_EQ(db().scalar(u"select 费用金额 from 欠费明细表 where 联系地址='A' and 费用名称='物业费' and 交费年度='2025'"_qs)
                .toLongLong(),
            m("120.5").raw());
  EXPECT_EQ(items(u"A"_qs, u"2024"_qs, false), (QMap<QString, Money>{{u"物业费"_qs, m("100")}}));
  EXPECT_EQ(items(u"B"_qs), (QMap<QString, Money>{{u"供暖年费"_qs, m("923")}}));
}

// A heating or opening fee paid this year refuses any rebuild. A paid 物业费 refuses only a changed
// property total; the edit test above pays one without refusal.
TEST_P(FeeItemsTest, PaymentsMadeSinceTheWindowOpenedRefuseTheRebuild) {
  struct Case { const char16_t* paidFee; const char* total; const char16_t* message; };
  for (const Case& c : {
           Case{u"供暖年费", "100", u"该客户2025年度已经收取了费用，不能重新生成费用，请重新打开该客户后再修改"},
           Case{u"开户费", "100", u"该客户2025年度已经收取了费用，不能重新生成费用，请重新打开该客户后再修改"},
           Case{u"物业费", "120", u"该客户已经收取物业费，不允许修改物业费总额"},
       }) {
    const QString paidFee = QString::fromUtf16(c.paidFee);
    SCOPED_TRACE(paidFee.toStdString());
    // Tables are cleared each round because customer A is seeded again.
    db().exec(u"delete from 交费明细表"_qs);
    db().exec(u"delete from 欠费明细表"_qs);
    db().exec(u"delete from 客户资料"_qs);
    addCustomer(u"A"_qs, u"停供"_qs, "0");
    addItem(u"A"_qs, kYear, u"供暖年费"_qs, "823");
    addItem(u"A"_qs, kYear, u"物业费"_qs, "100");
    addPayment(u"A"_qs, paidFee, "100");
    FeeItemsRequest r = request(u"A"_qs, u"停供"_qs, "0");
    r.boxes.stopHeating = true;
    r.opening = opened(u"使用"_qs, "923");
    r.opening->propertyFeeTotal = m("100");
    r.entry.propertyFeeTotal = m(c.total);

    // An explicit transaction lets the refusal be rolled back. The checks below show neither the
    // item (823) nor the customer's 减免金额 (7) changed.
    Transaction t(db());
    try {
      regenerateFeeItems(db(), r, settings);
      ADD_FAILURE() << "not refused";
    } catch (const FeeItemsRefused& e) {
      EXPECT_EQ(e.message(), QString::fromUtf16(c.message));
    }
    t.rollback();
    EXPECT_EQ(items(u"A"_qs, kYear, false).value(u"供暖年费"_qs), m("823"));
    EXPECT_EQ(money(customer(u"A"_qs), u"减免金额"_qs), m("7"));
  }
  // A payment and its reversal add up to nothing: the rebuild goes on.
  addPayment(u"A"_qs, u"供暖年费"_qs, "-100");
  db().exec(u"delete from 交费明细表 where 费用名称='物业费'"_qs);
  addPayment(u"A"_qs, u"供暖年费"_qs, "100");
  FeeItemsRequest r = request(u"A"_qs, u"使用"_qs, "923");
  r.opening = opened(u"使用"_qs, "923");
  EXPECT_EQ(regenerate(r).messages, QStringList{u"生成923供暖年费"_qs});
}

TEST_P(FeeItemsTest, WithoutACurrentYearNoItemIsWrittenAndATransactionIsRequired) {
  addCustomer(u"A"_qs, u"使用"_qs, "923");
  FeeItemsRequest r = request(u"A"_qs, u"使用"_qs, "923");
  r.boxes.newAccount = r.boxes.openingFee = true;
  r.chargeYear.clear();
  // Outside a transaction the call throws before doing anything.
  EXPECT_THROW(regenerateFeeItems(db(), r, settings), std::logic_error);
  EXPECT_TRUE(regenerate(r).messages.isEmpty());
  EXPECT_EQ(db().scalar(u"select count(*) from 欠费明细表"_qs).toLongLong(), 0);
  // Without a year no item is written, yet the customer row still takes 新开户 是 and 是否欠开户费 否.
  EXPECT_EQ(customer(u"A"_qs)[u"新开户"_qs], u"是"_qs);
  EXPECT_EQ(customer(u"A"_qs)[u"是否欠开户费"_qs], u"否"_qs);

  r.entry.address = u"没有这个客户"_qs;
  // An address with no customer row throws even inside a transaction.
  EXPECT_THROW(regenerate(r), std::logic_error);
}

HC_ON_BOTH_ENGINES(FeeItemsTest);

}  // namespace
}  // namespace hc
