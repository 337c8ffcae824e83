/*
 * Tests the arrears list, the per-year totals, item deletion and saving charge-year dates, each on
 * both database engines. SetUp builds one shared scene: current year 2025, archived 2024 rows, and
 * five items, all through direct SQL with bound parameters. found() turns the rows of arrearsRows
 * into "address/year/fee" strings in the order they come back, so each filter case compares a
 * plain list. numberOf() finds an item's 编号 to pass to deleteArrearsItem. currentFlag() and
 * archivedFlag() read 是否欠费 afterwards from the current table or the 2024 archive.
 */
#include <gtest/gtest.h>

#include "engine/arrears/arrears_delete.h"
#include "engine/arrears/arrears_query.h"
#include "engine/arrears/charge_year_dates.h"
#include "engine/core/run_log.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Parses decimal text into Money, so amounts such as "7.0001" keep all four decimals.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Current year 2025; 2024 archived. Customers: 幸福1 (two items in 2025, one in
// 2024), 幸福2 (one item in 2025), 幸福3 (one item in 2024, a different type then).
class ArrearsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    test::SchemaTest::SetUp();
    // Stops before any insert when the base fixture failed or skipped the test.
    if (HasFatalFailure() || IsSkipped()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    // The current and archived rows differ on purpose: 幸福1 is in 1号楼 now and 9号楼 in 2024, and 幸福3
    // is 居民 now and 商业 in 2024. The filter cases can therefore tell which table was read. The
    // quote and % in the names feed the escaping cases, and every customer starts with 是否欠费 '是'.
    customer(u"客户资料"_qs, u"幸福1"_qs, u"王小明"_qs, u"1号楼"_qs, u"居民"_qs, {});
    customer(u"客户资料"_qs, u"幸福2"_qs, u"O'Brien"_qs, u"2号楼"_qs, u"商业"_qs, {});
    customer(u"客户资料"_qs, u"幸福3"_qs, u"百分100%"_qs, u"2号楼"_qs, u"居民"_qs, {});
    customer(u"历史客户资料"_qs, u"幸福1"_qs, u"王小明"_qs, u"9号楼"_qs, u"居民"_qs, u"2024"_qs);
    customer(u"历史客户资料"_qs, u"幸福3"_qs, u"百分100%"_qs, u"9号楼"_qs, u"商业"_qs, u"2024"_qs);
    // Amounts are chosen so the totals are exact: 2025 is 1000.05 + 0.1 + 0.2 = 1000.35, and 2024
    // is 7.0001 + 9 = 16.0001.
    item(u"幸福1"_qs, u"王小明"_qs, u"2025"_qs, u"供暖年费"_qs, "1000.05");
    item(u"幸福1"_qs, u"王小明"_qs, u"2025"_qs, u"开户费"_qs, "0.1");
    item(u"幸福2"_qs, u"O'Brien"_qs, u"2025"_qs, u"供暖年费"_qs, "0.2");
    item(u"幸福1"_qs, u"王小明"_qs, u"2024"_qs, u"供暖年费"_qs, "7.0001");
    item(u"幸福3"_qs, u"百分100%"_qs, u"2024"_qs, u"供暖年费"_qs, "9");
  }

  void customer(const QString& table, const QString& address, const QString& name, const QString& building,
                const QString& type, const QString& year) {
    // Only the archive table takes a 年度 column; an empty year chooses the current-table form
    // without it.
    QString sql = u"insert into "_qs + table + u" (联系地址,客户姓名,大楼名称,客户类型,是否欠费"_qs +
                  (year.isEmpty() ? u") values (:a,:n,:b,:t,'是')"_qs : u",年度) values (:a,:n,:b,:t,'是',:y)"_qs);
    QVariantMap p{{u"a"_qs, address}, {u"n"_qs, name}, {u"b"_qs, building}, {u"t"_qs, type}};
    if (!year.isEmpty()) p.insert(u"y"_qs, year);
    db().exec(sql, p);
  }

  void item(const QString& address, const QString& name, const QString& year, const QString& fee, const char* owed) {
    // 欠费金额 and 费用金额 both bind :o, and every item gets region 一区 and district 幸福小区, which the
    // "region and district" case depends on.
    db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,交费年度,费用名称,欠费金额,费用金额,客户地区,小区名称) "
              "values (:a,:n,:y,:f,:o,:o,'一区','幸福小区')"_qs,
              {{u"a"_qs, address}, {u"n"_qs, name}, {u"y"_qs, year}, {u"f"_qs, fee}, {u"o"_qs, m(owed).toVariant()}});
  }

  // "address/year/fee" of each listed row.
  QStringList found(const ArrearsFilter& f) {
    // Passes 2025 as the third argument, the same year the session holds as current.
    const ResultTable t = arrearsRows(db(), f, u"2025"_qs);
    QStringList out;
    // Columns are looked up by name, so the output does not depend on column order.
    for (const QVariantList& r : t.rows)
      out.append(r[t.columnIndex(u"联系地址"_qs)].toString() + u'/' + r[t.columnIndex(u"交费年度"_qs)].toString() +
                 u'/' + r[t.columnIndex(u"费用名称"_qs)].toString());
    return out;
  }

  qint64 numberOf(const QString& address, const QString& year, const QString& fee) {
    // Takes the first match; the fixture has one item per address, year and fee.
    return db().select(u"select 编号 from 欠费明细表 where 联系地址=:a and 交费年度=:y and 费用名称=:f"_qs,
                       {{u"a"_qs, address}, {u"y"_qs, year}, {u"f"_qs, fee}})
        .rows.at(0).at(0).toLongLong();
  }

  QString flag(const QString& sql, const QVariantMap& p) { return db().select(sql, p).rows.at(0).at(0).toString(); }
  QString currentFlag(const QString& a) {
    return flag(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, a}});
  }
  QString archivedFlag(const QString& a) {
    return flag(u"select 是否欠费 from 历史客户资料 where 联系地址=:a and 年度='2024'"_qs, {{u"a"_qs, a}});
  }
};

TEST_P(ArrearsTest, ConditionsChooseTheItems) {
  // Starts from a default ArrearsFilter and applies one setter, so each case sets only the fields
  // it tests.
  const auto filter = [](auto set) {
    ArrearsFilter f;
    set(f);
    return f;
  };
  const struct {
    const char* what;
    ArrearsFilter filter;
    QStringList found;
  } cases[] = {
      {"none: every year", {}, {u"幸福1/2025/供暖年费"_qs, u"幸福1/2025/开户费"_qs, u"幸福2/2025/供暖年费"_qs,
                                u"幸福1/2024/供暖年费"_qs, u"幸福3/2024/供暖年费"_qs}},
      {"year and fee", filter([](ArrearsFilter& f) { f.year = u"2024"_qs; f.feeName = u"供暖年费"_qs; }),
       {u"幸福1/2024/供暖年费"_qs, u"幸福3/2024/供暖年费"_qs}},
      {"quote in a name", filter([](ArrearsFilter& f) { f.name = u"'"_qs; }), {u"幸福2/2025/供暖年费"_qs}},
      {"% matches itself", filter([](ArrearsFilter& f) { f.name = u"%"_qs; }), {u"幸福3/2024/供暖年费"_qs}},
      {"_ matches itself", filter([](ArrearsFilter& f) { f.name = u"_"_qs; }), {}},
      {"quoted address is a value", filter([](ArrearsFilter& f) { f.address = u"幸福1' or '1'='1"_qs; }), {}},
      // The building is always the current customers' one, whatever the year.
      {"building, earlier year", filter([](ArrearsFilter& f) { f.year = u"2024"_qs; f.building = u"2号楼"_qs; }),
       {u"幸福3/2024/供暖年费"_qs}},
      // Without a year the type is the current one: 幸福3 is 居民 now.
      {"type, no year", filter([](ArrearsFilter& f) { f.customerType = u"商业"_qs; }), {u"幸福2/2025/供暖年费"_qs}},
      // An earlier year's type is the archived one: 幸福3 was 商业 in 2024.
      {"type, earlier year", filter([](ArrearsFilter& f) { f.year = u"2024"_qs; f.customerType = u"商业"_qs; }),
       {u"幸福3/2024/供暖年费"_qs}},
      {"type, current year", filter([](ArrearsFilter& f) { f.year = u"2025"_qs; f.customerType = u"居民"_qs; }),
       {u"幸福1/2025/供暖年费"_qs, u"幸福1/2025/开户费"_qs}},
      {"region and district", filter([](ArrearsFilter& f) { f.region = u"一区"_qs; f.district = u"别处"_qs; }), {}},
  };
  // Lists compare in order, so each expected list must follow the order arrearsRows returns. The
  // "_" case finds nothing because no name has an underscore, so "_" is matched literally. The
  // region and district case is empty although 一区 matches, because 别处 does not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SCOPED_TRACE tags any failure with the case's label.
    EXPECT_EQ(found(c.filter), c.found);
  }
}

// Years come back in ascending order, and the Money sums must match exactly, with no rounding
// drift.
TEST_P(ArrearsTest, TotalsPerYearAreExact) {
  const QList<YearArrears> years = arrearsPerYear(db());
  ASSERT_EQ(years.size(), 2);
  EXPECT_EQ(years[0].year, u"2024"_qs);
  EXPECT_EQ(years[0].owed, m("16.0001"));
  EXPECT_EQ(years[1].year, u"2025"_qs);
  EXPECT_EQ(years[1].owed, m("1000.35"));
}

TEST_P(ArrearsTest, DeletingTheLastItemOfAYearClearsThatYearsFlagOnly) {
  // One of two current items: the flag stays.
  ASSERT_TRUE(deleteArrearsItem(db(), numberOf(u"幸福1"_qs, u"2025"_qs, u"开户费"_qs), session()).done());
  EXPECT_EQ(currentFlag(u"幸福1"_qs), u"是"_qs);
  // The last current item: the current row, not the archive.
  ASSERT_TRUE(deleteArrearsItem(db(), numberOf(u"幸福1"_qs, u"2025"_qs, u"供暖年费"_qs), session()).done());
  EXPECT_EQ(currentFlag(u"幸福1"_qs), u"否"_qs);
  EXPECT_EQ(archivedFlag(u"幸福1"_qs), u"是"_qs);
  // The last item of 2024: that archived row only.
  ASSERT_TRUE(deleteArrearsItem(db(), numberOf(u"幸福3"_qs, u"2024"_qs, u"供暖年费"_qs), session()).done());
  EXPECT_EQ(archivedFlag(u"幸福3"_qs), u"否"_qs);
  EXPECT_EQ(currentFlag(u"幸福3"_qs), u"是"_qs);

  // The newest log row belongs to the third deletion. Its note has the form address:year年度fee.
  const ResultTable log = runLogRows(db());
  ASSERT_GE(log.rowCount(), 1);
  const QVariantList last = log.rows.last();
  EXPECT_EQ(last[log.columnIndex(u"行为"_qs)].toString(), u"删除欠费记录"_qs);
  EXPECT_EQ(last[log.columnIndex(u"备注"_qs)].toString(), u"幸福3:2024年度供暖年费"_qs);
}

TEST_P(ArrearsTest, DeleteRefusals) {
  // Looked up once, so the second attempt uses the number of a row that is already gone.
  const qint64 number = numberOf(u"幸福2"_qs, u"2025"_qs, u"供暖年费"_qs);
  // 登陆 decides, not the rights the session read at log-in.
  setStoredRight(u"admin"_qs, 2, 5, false);
  // The stored right 2/5 is false, so the deletion is refused even though the session logged in
  // with the right.
  EXPECT_EQ(deleteArrearsItem(db(), number, session()).kind, ArrearsDeleteOutcome::Kind::Refused);
  setStoredRight(u"admin"_qs, 2, 5, true);
  ASSERT_TRUE(deleteArrearsItem(db(), number, session()).done());
  // Deleted by another workstation meanwhile.
  EXPECT_EQ(deleteArrearsItem(db(), number, session()).kind, ArrearsDeleteOutcome::Kind::Refused);
  // The successful deletion cleared 幸福2's only current item; the refused repeat leaves the flag at
  // 否.
  EXPECT_EQ(currentFlag(u"幸福2"_qs), u"否"_qs);
}

TEST_P(ArrearsTest, ChargeYearDatesSaveOnlyTheDatesUnderTheRight) {
  db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values ('2024','2024-12-31'),('2025','2025-12-31')"_qs);
  // Five date fields per year; the first is the deadline. The saved row is the year followed by
  // these five, with the two blank fields kept blank.
  const QStringList edited{u"2026-01-15"_qs, u"2025-11-15"_qs, u"2026-03-15"_qs, {}, {}};
  // An empty result means the save succeeded.
  EXPECT_TRUE(saveChargeYearDates(db(), {{u"2025"_qs, edited}}, session()).isEmpty());
  // Row 0 is 2024 and row 1 is 2025, as the later checks assume.
  ResultTable t = chargeYearRows(db());
  ASSERT_EQ(t.rowCount(), 2);
  QStringList saved;
  for (const QVariant& v : t.rows[1]) saved.append(v.toString());
  EXPECT_EQ(saved, (QStringList{u"2025"_qs, u"2026-01-15"_qs, u"2025-11-15"_qs, u"2026-03-15"_qs, {}, {}}));

  // Without the right the deadline is refused, the other dates are not.
  setStoredRight(u"admin"_qs, 1, 13, false);
  QStringList other = edited;
  other[1] = u"2025-11-20"_qs;
  // Only field 1 changed, which right 1/13 does not guard, so the save goes through.
  EXPECT_TRUE(saveChargeYearDates(db(), {{u"2025"_qs, other}}, session()).isEmpty());
  QStringList deadline = other;
  deadline[0] = u"2026-02-01"_qs;
  // Changing field 0, the deadline, without right 1/13 gives a non-empty result.
  EXPECT_FALSE(saveChargeYearDates(db(), {{u"2025"_qs, deadline}}, session()).isEmpty());

  // A date that is not one, or a year that does not exist: nothing written.
  setStoredRight(u"admin"_qs, 1, 13, true);
  QStringList bad = other;
  bad[2] = u"2026-02-30"_qs;
  // A valid 2024 entry is batched with an impossible date, and then with a year that does not
  // exist. Both batches are rejected. 2024's deadline must still read 2024-12-31 rather than
  // other[0]'s 2026-01-15. 2025's second field must still read 2025-11-20 from the earlier save.
  EXPECT_FALSE(saveChargeYearDates(db(), {{u"2024"_qs, other}, {u"2025"_qs, bad}}, session()).isEmpty());
  EXPECT_FALSE(saveChargeYearDates(db(), {{u"2024"_qs, other}, {u"2030"_qs, other}}, session()).isEmpty());
  t = chargeYearRows(db());
  EXPECT_EQ(t.rows[0].at(1).toString(), u"2024-12-31"_qs);
  EXPECT_EQ(t.rows[1].at(2).toString(), u"2025-11-20"_qs);
}

}  // namespace

HC_ON_BOTH_ENGINES(ArrearsTest);

}  // namespace hc
