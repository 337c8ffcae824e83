/*
 * Tests changeArea, which sets a customer's heating area for one year, reprices the heating fee by
 * the session's rounding mode, moves that year's 供暖年费 item by the fee difference and writes a
 * 面积变更记录 row. deleteAreaChange undoes a customer's latest record. The two typing helpers keep the
 * difference field and the new-area field in step. The fixture builds customers in 客户资料 or 历史客户资料
 * with their items, and state() serialises every table the change writes, so refusal and undo
 * tests can compare whole snapshots. One test holds the payment lock on another connection to show
 * a payment in progress is seen.
 */
#include "engine/customers/area_change.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/session.h"
#include "platform/db/advisory_lock.h"
#include "platform/db/database.h"
#include "platform/db/transaction.h"
#include "support/fixtures.h"
#include "support/other_workstation.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
// Wraps the stored integer of a Money value in a QVariant, for binding into the money columns.
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

const QString kCurrent = u"2026"_qs;
const QString kArchived = u"2025"_qs;
// A fixed date and time make the record's 变更日期 comparable as the text 2026-11-02 09:30:15.
const QDateTime kWhen(QDate(2026, 11, 2), QTime(9, 30, 15));

class AreaChangeTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    actAsAdministrator();
    // changeArea treats the session year 2026 as current, so a change for 2025 is made on the
    // 历史客户资料 row.
    session().dangqian_niandu = kCurrent;
  }

  // A customer of `year` (the current row, or the archived row of another year)
  // with its heating item at `fee`, and an opening-fee item that must never move.
  void addCustomer(const QString& address, const QString& year, const char* area, const char* standard,
                   const char* fee, const QString& status = u"使用"_qs) {
    // A current-year customer goes into 客户资料, and any other year's customer into 历史客户资料 with its
    // 年度.
    const bool current = year == kCurrent;
    const QVariantMap p{{u"a"_qs, address}, {u"y"_qs, year},         {u"面积"_qs, raw(area)},
                        {u"标准"_qs, raw(standard)}, {u"热费"_qs, raw(fee)}, {u"状态"_qs, status}};
    db().exec(current ? u"insert into 客户资料 (联系地址,客户姓名,供热面积,供热标准,热费金额,当前状态) "
                        "values (:a,'张三',:面积,:标准,:热费,:状态)"_qs
                      : u"insert into 历史客户资料 (联系地址,客户姓名,供热面积,供热标准,热费金额,当前状态,年度) "
                        "values (:a,'张三',:面积,:标准,:热费,:状态,:y)"_qs,
              p);
    // The 开户费 item holds raw 1000000 and must never change. The charged and owed amounts start
    // equal, so nothing is paid yet.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values "
              "(:a,:y,'供暖年费',:热费,:热费), (:a,:y,'开户费',1000000,1000000)"_qs,
              p);
  }
  void addPayment(const QString& address, const QString& year, const char* amount) {
    // 流水号2 comes from serial_, which starts at zero for each test.
    db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,费用金额,流水号2) "
              "values (:a,:y,'供暖年费',:x,:x,:s)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"x"_qs, raw(amount)}, {u"s"_qs, ++serial_}});
  }

  AreaChangeOutcome change(const QString& address, const QString& year, const char* shown, const QString& to,
                           const QDateTime& when = kWhen) {
    // shown is the area the user saw. changeArea compares it with the stored area to catch a
    // change made elsewhere, and 量房 is the remark.
    return changeArea(db(), {address, year, m(shown), to, when, u"量房"_qs}, session());
  }

  // Rows of the tables the change writes, as text.
  QStringList state() {
    QStringList out;
    // Each query orders by stable keys, so two snapshots match only if the same rows hold the same
    // values.
    for (const QString& sql : {
             u"select 联系地址,供热面积,热费金额 from 客户资料 order by 联系地址"_qs,
             u"select 联系地址,年度,供热面积,热费金额 from 历史客户资料 order by 联系地址,年度"_qs,
             u"select 联系地址,交费年度,费用名称,费用金额,欠费金额 from 欠费明细表 order by 联系地址,交费年度,费用名称"_qs,
             u"select 联系地址,交费金额,费用金额 from 交费明细表 order by 流水号2"_qs,
             u"select 姓名,联系地址,变更前面积,变更后面积,变更面积,变更年度,变更日期,备注 from 面积变更记录 order by Id"_qs,
         }) {
      for (const QVariantList& r : db().select(sql).rows) {
        QStringList cells;
        for (const QVariant& v : r) cells.append(v.toString());
        out.append(cells.join(u'|'));
      }
    }
    return out;
  }

  Money value(const QString& sql, const QString& address, const QString& year = {}) {
    // Reads a single stored integer back as Money. The year defaults to empty for queries that use
    // only the address.
    return Money::fromRaw(db().scalar(sql, {{u"a"_qs, address}, {u"y"_qs, year}}).toLongLong());
  }
  Money heatingItem(const QString& address, const QString& year, const char* column = "欠费金额") {
    // Reads the year's 供暖年费 item, by default the amount still owed; passing 费用金额 gives the charged
    // amount instead.
    return value(u"select %1 from 欠费明细表 where 联系地址=:a and 交费年度=:y and 费用名称='供暖年费'"_qs.arg(
                     QString::fromUtf8(column)),
                 address, year);
  }
  qint64 latestRecord(const QString& address) {
    const ResultTable t = areaChangeRecords(db(), address);
    // Takes the 编号 of the last record listed, which counts on areaChangeRecords listing the newest
    // last. Returns 0 when the customer has no record.
    return t.rows.isEmpty() ? 0 : t.rows.last().at(t.columnIndex(u"编号"_qs)).toLongLong();
  }

  qint64 serial_ = 0;
};

// The money moved is fee(S × new) − fee(S × old), each fee rounded by the mode,
// never a rounding of S × Δ (S = 22.85, 30.5 → 35.25 tells them apart).
TEST_P(AreaChangeTest, TheItemMovesByTheDifferenceOfTheRoundedFeesInEveryMode) {
  // Worked: 22.85 × 30.5 = 696.925 and 22.85 × 35.25 = 805.4625, so 取整 gives 696 and 805 and moves
  // 109, whereas truncating 22.85 × 4.75 = 108.5375 would give 108.
  const struct {
    const char* mode;
    const char* standard;
    const char* from;
    const char* to;
    const char* oldFee;
    const char* newFee;
    const char* moved;
  } cases[] = {
      {"角分", "22.8", "30.5", "35", "695.40", "798.00", "102.60"},  // the worked example
      {"取整", "22.8", "30.5", "35", "695", "798", "103"},
      {"四舍五入", "22.8", "30.5", "35", "695", "798", "103"},
      {"角分", "22.85", "30.5", "35.25", "696.93", "805.46", "108.53"},
      {"角", "22.85", "30.5", "35.25", "696.9", "805.5", "108.6"},
      {"四舍五入", "22.85", "30.5", "35.25", "697", "805", "108"},
      {"取整", "22.85", "30.5", "35.25", "696", "805", "109"},
      {"角分", "22.85", "35.25", "30.5", "805.46", "696.93", "-108.53"},  // a reduction lowers the item
      {"取整", "22.85", "35.25", "30.5", "805", "696", "-109"},
  };
  // Each case gets its own household (户1, 户2, …), so earlier cases cannot disturb later ones.
  int i = 0;
  for (const auto& c : cases) {
    const QString address = u"户%1"_qs.arg(++i);
    SCOPED_TRACE(std::string(c.mode) + " " + c.from + " -> " + c.to);
    // The rounding mode is read from the session when the change is made.
    session().jisuan_jingdu = QString::fromUtf8(c.mode);
    addCustomer(address, kCurrent, c.from, c.standard, c.oldFee);
    const AreaChangeOutcome out = change(address, kCurrent, c.from, QString::fromUtf8(c.to));
    ASSERT_TRUE(out.done()) << out.message.toStdString();
    EXPECT_EQ(out.moved, m(c.moved));
    EXPECT_EQ(value(u"select 供热面积 from 客户资料 where 联系地址=:a"_qs, address), m(c.to));
    EXPECT_EQ(value(u"select 热费金额 from 客户资料 where 联系地址=:a"_qs, address), m(c.newFee));
    EXPECT_EQ(heatingItem(address, kCurrent), m(c.newFee));
    // Both the owed and the charged amount of the item move, and with nothing paid both equal the
    // new fee.
    EXPECT_EQ(heatingItem(address, kCurrent, "费用金额"), m(c.newFee));
  }
  // Every customer's 开户费 is still the raw 1000000 it was given.
  EXPECT_EQ(db().scalar(u"select sum(欠费金额) from 欠费明细表 where 费用名称='开户费'"_qs).toLongLong(),
            qint64(std::size(cases)) * 1000000);
}

TEST_P(AreaChangeTest, TheRecordKeepsBothAreasTheChangeAndTheFullDateTime) {
  addCustomer(u"户1"_qs, kCurrent, "30.5", "22.8", "695");
  // The new area text is trimmed, and 28.25 − 30.5 is recorded as a change of −2.25.
  ASSERT_TRUE(change(u"户1"_qs, kCurrent, "30.5", u" 28.25 "_qs).done());
  const ResultTable t = areaChangeRecords(db(), u"户1"_qs);
  ASSERT_EQ(t.rowCount(), 1);
  const auto cell = [&](const char16_t* column) { return t.rows[0].at(t.columnIndex(QString::fromUtf16(column))); };
  EXPECT_EQ(cell(u"姓名").toString(), u"张三"_qs);
  EXPECT_EQ(Money::fromRaw(cell(u"变更前面积").toLongLong()), m("30.5"));
  EXPECT_EQ(Money::fromRaw(cell(u"变更后面积").toLongLong()), m("28.25"));
  EXPECT_EQ(Money::fromRaw(cell(u"变更面积").toLongLong()), m("-2.25"));
  EXPECT_EQ(cell(u"变更年度").toString(), kCurrent);
  EXPECT_EQ(cell(u"变更日期").toString(), u"2026-11-02 09:30:15"_qs);
  EXPECT_EQ(cell(u"备注").toString(), u"量房"_qs);
}

TEST_P(AreaChangeTest, RefusalsWriteNothing) {
  // 已交 has a payment this year, 停供 and 旧停供 are not in 使用, 无项 loses its heating item, and 户1 is a
  // valid customer for the input checks.
  addCustomer(u"已交"_qs, kCurrent, "30.5", "22.8", "695");
  addPayment(u"已交"_qs, kCurrent, "100");
  addCustomer(u"停供"_qs, kCurrent, "30.5", "22.8", "0", u"停供"_qs);
  addCustomer(u"旧停供"_qs, kArchived, "30.5", "22.8", "0", u"撤网户"_qs);
  addCustomer(u"无项"_qs, kCurrent, "30.5", "22.8", "695");
  db().exec(u"delete from 欠费明细表 where 联系地址='无项' and 费用名称='供暖年费'"_qs);
  addCustomer(u"户1"_qs, kCurrent, "30.5", "22.8", "695");
  const QString statusText =
      u"2026年度已经创建，该客户状态不是使用，请进行如下操作：1：在客户资料里修改为使用状态。2：修改面积。3：修改该客户状态为："_qs;
  const QString badArea = u"变更后面积不正确，请输入正确的面积"_qs;
  // 30.50 counts as the same area as 30.5. A shown area of 30 differs from the stored 30.5, so
  // that change is refused as stale.
  const struct {
    QString address, year;
    const char* shown;
    QString to, message;
  } cases[] = {
      {u"已交"_qs, kCurrent, "30.5", u"35"_qs, u"2026年度该客户已经交过费用了，无法进行面积变更"_qs},
      {u"停供"_qs, kCurrent, "30.5", u"35"_qs, statusText + u"停供"_qs},
      {u"旧停供"_qs, kArchived, "30.5", u"35"_qs, statusText + u"撤网户"_qs},
      {u"无项"_qs, kCurrent, "30.5", u"35"_qs,
       u"2026年度该客户没有供暖年费记录，面积变更的钱无处可记，无法进行面积变更"_qs},
      {u"户1"_qs, kCurrent, "30.5", u"0"_qs, badArea},
      {u"户1"_qs, kCurrent, "30.5", u"-3"_qs, badArea},
      {u"户1"_qs, kCurrent, "30.5", u"三十"_qs, badArea},
      {u"户1"_qs, kCurrent, "30.5", QString(), badArea},
      {u"户1"_qs, kCurrent, "30.5", u"30.50"_qs, u"变更后面积与原供热面积相同，无需变更"_qs},
      {u"户1"_qs, kCurrent, "30", u"35"_qs,
       u"该客户的供热面积已经变为30.5（可能已被其他工作站修改），请重新打开窗口后再变更"_qs},
      {u"户1"_qs, kArchived, "30.5", u"35"_qs, u"2025年度没有该客户的资料（可能已被其他工作站删除）"_qs},
      {u"户1"_qs, QString(), "30.5", u"35"_qs, u"没有收费年度，无法进行面积变更"_qs},
  };
  const QStringList before = state();
  for (const auto& c : cases) {
    SCOPED_TRACE((c.address + u' ' + c.to).toStdString());
    const AreaChangeOutcome out = change(c.address, c.year, c.shown, c.to);
    EXPECT_EQ(out.kind, AreaChangeOutcome::Kind::Refused);
    EXPECT_EQ(out.message, c.message);
  }
  // No refusal changed a table or wrote a record.
  EXPECT_EQ(state(), before);
}

// A payment taken at another workstation while the change waits for the
// payment lock is seen by the change's paid check.
TEST_P(AreaChangeTest, APaymentInProgressElsewhereStopsTheChange) {
  addCustomer(u"户1"_qs, kCurrent, "30.5", "22.8", "695");
  // std::optional lets the other workstation start inside the block, after the lock is taken, and
  // still be read after the block ends.
  std::optional<test::OtherWorkstation> other;
  {
    Transaction payment(db());
    // Holding the payment lock here makes the other workstation's change wait behind this
    // uncommitted payment.
    AdvisoryLock lock(db(), LockKey::Payment);
    addPayment(u"户1"_qs, kCurrent, "100");
    // The other workstation runs changeArea on its own connection and returns only its message.
    other.emplace(testDatabase(), [](Database& elsewhere) {
      return changeArea(elsewhere, {u"户1"_qs, kCurrent, m("30.5"), u"35"_qs, kWhen, {}}, session()).message;
    });
    // Committing only after the other connection is blocked means its paid check has to see a
    // payment that was not yet committed when it started.
    test::waitUntilAConnectionWaits(testDatabase());
    payment.commit();
  }
  EXPECT_EQ(other->result(), u"2026年度该客户已经交过费用了，无法进行面积变更"_qs);
  EXPECT_EQ(value(u"select 供热面积 from 客户资料 where 联系地址=:a"_qs, u"户1"_qs), m("30.5"));
  EXPECT_EQ(heatingItem(u"户1"_qs, kCurrent), m("695"));
}

// The archived row of a year moves with its item, whatever was paid for the
// year; payments, the current row and the current year's item stay.
TEST_P(AreaChangeTest, AnArchivedYearChangesDespitePaymentsAndLeavesThemAlone) {
  // Under 四舍五入, going from 30.5 to 35 reprices the fee from 695 to 798, a move of 103.
  session().jisuan_jingdu = u"四舍五入"_qs;
  addCustomer(u"户1"_qs, kCurrent, "30.5", "22.8", "695");
  addCustomer(u"户1"_qs, kArchived, "30.5", "22.8", "695");
  addPayment(u"户1"_qs, kArchived, "600");
  db().exec(u"update 欠费明细表 set 欠费金额=950000 where 交费年度='2025' and 费用名称='供暖年费'"_qs);  // 95 left
  const QStringList before = state();

  const AreaChangeOutcome out = change(u"户1"_qs, kArchived, "30.5", u"35"_qs);
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(value(u"select 供热面积 from 历史客户资料 where 联系地址=:a and 年度=:y"_qs, u"户1"_qs, kArchived), m("35"));
  EXPECT_EQ(value(u"select 热费金额 from 历史客户资料 where 联系地址=:a and 年度=:y"_qs, u"户1"_qs, kArchived), m("798"));
  // The owed 95 grows by the 103 moved, to 198, while the charged amount becomes the full 798.
  EXPECT_EQ(heatingItem(u"户1"_qs, kArchived), m("198"));
  EXPECT_EQ(heatingItem(u"户1"_qs, kArchived, "费用金额"), m("798"));
  EXPECT_EQ(value(u"select 供热面积 from 客户资料 where 联系地址=:a"_qs, u"户1"_qs), m("30.5"));
  EXPECT_EQ(heatingItem(u"户1"_qs, kCurrent), m("695"));
  EXPECT_EQ(value(u"select 费用金额 from 交费明细表 where 联系地址=:a"_qs, u"户1"_qs), m("600"));

  // Deleting the record puts the archived row and its item back exactly.
  const AreaChangeOutcome undone = deleteAreaChange(db(), latestRecord(u"户1"_qs), session());
  ASSERT_TRUE(undone.done()) << undone.message.toStdString();
  EXPECT_EQ(state(), before);
}

TEST_P(AreaChangeTest, OnlyTheLatestRecordCanBeDeletedAndDeletingRestoresExactly) {
  // Under 角分, 户1 goes from 696.93 to 805.46 on the first change; 户2 starts at 22.85 × 50 = 1142.5.
  session().jisuan_jingdu = u"角分"_qs;
  addCustomer(u"户1"_qs, kCurrent, "30.5", "22.85", "696.93");
  addCustomer(u"户2"_qs, kCurrent, "50", "22.85", "1142.5");
  const QStringList initial = state();
  ASSERT_TRUE(change(u"户1"_qs, kCurrent, "30.5", u"35.25"_qs).done());
  const qint64 first = latestRecord(u"户1"_qs);
  const QStringList afterFirst = state();
  // Same date and time: the one written later is the latest.
  ASSERT_TRUE(change(u"户1"_qs, kCurrent, "35.25", u"33.3"_qs).done());
  const qint64 second = latestRecord(u"户1"_qs);
  ASSERT_NE(first, second);
  // Another customer's later record does not make 户1's older.
  ASSERT_TRUE(change(u"户2"_qs, kCurrent, "50", u"52"_qs, kWhen.addDays(1)).done());
  const QStringList afterBoth = state();

  // first is older than second for the same customer, so deleting it is refused and nothing
  // changes.
  const AreaChangeOutcome older = deleteAreaChange(db(), first, session());
  EXPECT_EQ(older.kind, AreaChangeOutcome::Kind::Refused);
  EXPECT_EQ(older.message, u"只能删除该客户最后一次的面积变更记录，请先删除它之后的记录"_qs);
  EXPECT_EQ(state(), afterBoth);

  // 户2's change came after afterFirst was taken, so it has to be undone first for the snapshot to
  // match afterFirst.
  ASSERT_TRUE(deleteAreaChange(db(), latestRecord(u"户2"_qs), session()).done());
  const AreaChangeOutcome latest = deleteAreaChange(db(), second, session());
  ASSERT_TRUE(latest.done()) << latest.message.toStdString();
  // area is the area the undo restores, which is the before-area of the deleted record.
  EXPECT_EQ(latest.area, m("35.25"));
  EXPECT_EQ(state(), afterFirst);
  // Undoing in reverse order returns every table to its initial state.
  ASSERT_TRUE(deleteAreaChange(db(), first, session()).done());
  EXPECT_EQ(state(), initial);

  // An 编号 that was already deleted is refused on a second delete.
  const AreaChangeOutcome gone = deleteAreaChange(db(), first, session());
  EXPECT_EQ(gone.message, u"该面积变更记录已经不存在了（可能已被其他工作站删除）"_qs);
}

// Undoing is refused where the change itself would be, or when the row no
// longer holds the record's area.
TEST_P(AreaChangeTest, DeletingIsRefusedWhenTheRowMovedOnOrWasPaid) {
  addCustomer(u"户1"_qs, kCurrent, "30.5", "22.8", "695");
  addCustomer(u"户2"_qs, kCurrent, "30.5", "22.8", "695");
  ASSERT_TRUE(change(u"户1"_qs, kCurrent, "30.5", u"35"_qs).done());
  ASSERT_TRUE(change(u"户2"_qs, kCurrent, "30.5", u"35"_qs).done());
  // Raw 400000 is an area of 40, which is no longer the 35 the record set.
  db().exec(u"update 客户资料 set 供热面积=400000 where 联系地址='户1'"_qs);
  // A payment after 户2's change makes the undo refused with the change's own paid message.
  addPayment(u"户2"_qs, kCurrent, "100");
  const QStringList before = state();
  EXPECT_EQ(deleteAreaChange(db(), latestRecord(u"户1"_qs), session()).message,
            u"该客户现在的供热面积40已不是这条记录的变更后面积，无法删除"_qs);
  EXPECT_EQ(deleteAreaChange(db(), latestRecord(u"户2"_qs), session()).message,
            u"2026年度该客户已经交过费用了，无法进行面积变更"_qs);
  EXPECT_EQ(state(), before);
}

TEST(AreaChangeTyping, DifferenceAndNewAreaFollowEachOther) {
  // areaDifferenceText gives the new area minus the old, and gives an empty string when the input
  // does not parse.
  EXPECT_EQ(areaDifferenceText(u"30.5"_qs, u"35"_qs), u"4.5"_qs);
  EXPECT_EQ(areaDifferenceText(u"30.5"_qs, u"28"_qs), u"-2.5"_qs);
  EXPECT_EQ(areaDifferenceText(u"30.5"_qs, u"3a"_qs), QString());
  // areaAfterChangeText adds the typed difference to the old area.
  EXPECT_EQ(areaAfterChangeText(u"30.5"_qs, u"-0.25"_qs), u"30.25"_qs);
  // With 10000 raw units per unit, 922337203685477 sits near the largest value a 64-bit raw can
  // hold, so adding 30.5 goes past it.
  EXPECT_EQ(areaAfterChangeText(u"30.5"_qs, u"922337203685477"_qs), QString());  // out of range
}

}  // namespace

// Runs every TEST_P of the suite once for each database engine.
HC_ON_BOTH_ENGINES(AreaChangeTest);

}  // namespace hc
