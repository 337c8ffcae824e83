/*
 * Runs the year cycle end to end. Archiving copies each customer into 历史客户资料 under the year and
 * clears the current year. Creating a year writes one item per enabled fee kind and resets the
 * customers' money columns, and deleting the year removes its items and its row. A table-driven
 * test checks that the opening and stop fees written by the database match openingFee() and
 * stopHeatingFee() in each rounding mode. A last test covers stoppedInBothYears().
 */
#include <gtest/gtest.h>

#include "engine/core/schema.h"
#include "engine/customers/fee_rules.h"
#include "year_change_fixture.h"

namespace hc {
namespace {

using test::m;
using test::raw;

class YearCycleTest : public test::YearChangeTest {};

TEST_P(YearCycleTest, ArchiveCopiesEveryCustomerColumnUnderTheYearAndLeavesNoCurrentYear) {
  // Every shared column gets a value of its own, so a column copied into the wrong place shows.
  QVariantMap full;
  // n is the column's position in 客户资料, counted for skipped columns too, so each value is unique.
  // For example, column 5 gets raw 50005 as money, 2025-01-06 as a date, or 值5 otherwise.
  int n = 0;
  for (const ColumnDef& c : findTable(u"客户资料"_qs)->columns) {
    ++n;
    if (c.kind == ColumnKind::Key || c.name == u"联系地址") continue;
    if (c.kind == ColumnKind::Money) full.insert(c.name, QVariant::fromValue(qint64(n) * 10001));
    else if (c.kind == ColumnKind::Date) full.insert(c.name, u"2025-01-%1"_qs.arg(n % 28 + 1, 2, 10, QChar(u'0')));
    else full.insert(c.name, u"值%1"_qs.arg(n));
  }
  // Overrides its 值n value, since 新开户 is read back after the archive.
  full.insert(u"新开户"_qs, u"是"_qs);
  // An address with a quote and a space shows that archiving binds the address as a value.
  addCustomer(u"幸福'小区 1-101"_qs, full);
  addCustomer(u"乙"_qs);
  db().exec(u"delete from 收费年度"_qs);  // the label's row is made when missing
  int steps = 0;
  // The progress callback must count steps up from 0 one at a time, each step below its count.
  const YearChangeOutcome out = archiveCurrentYear(db(), u"2025"_qs, s, [&](int step, int count, const QString&) {
    EXPECT_EQ(step, steps++);
    EXPECT_GT(count, step);
  });
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(out.message, u"2025年度数据已经保存完毕!!"_qs);
  EXPECT_GT(steps, 1);

  QStringList copied;
  for (const ColumnDef& c : findTable(u"历史客户资料"_qs)->columns)
    if (findTable(u"客户资料"_qs)->column(c.name) && c.name != u"开户减免" && c.name != u"物业费已收") copied.append(c.name);
  ASSERT_EQ(copied.size(), 39);
  const QVariantList archived =
      db().select(u"select %1,年度,开户减免 from 历史客户资料 where 联系地址=:a"_qs.arg(copied.join(u',')),
                  {{u"a"_qs, u"幸福'小区 1-101"_qs}})
          .rows.value(0);
  // The 39 copied columns, plus 年度 at index 39 and 开户减免 at index 40.
  ASSERT_EQ(archived.size(), 41);
  for (int i = 0; i < copied.size(); ++i) {
    const QVariant expected = copied[i] == u"联系地址" ? QVariant(u"幸福'小区 1-101"_qs) : full.value(copied[i]);
    // Compared as text, so raw money integers, dates and strings all match the same way.
    EXPECT_EQ(archived[i].toString(), expected.toString()) << copied[i].toStdString();
  }
  EXPECT_EQ(archived[39].toString(), u"2025"_qs);
  EXPECT_TRUE(archived[40].isNull());  // the opening reduction stays with the year's customers
  EXPECT_EQ(db().scalar(u"select count(*) from 历史客户资料 where 年度='2025'"_qs).toInt(), 2);

  // The year row was recreated by the archive with no dates, so each date is null or empty.
  const QVariantList yearRow = db().select(u"select 收费截止日期,开始供暖时间,结束供暖时间 from 收费年度 where 收费年度='2025'"_qs).rows.value(0);
  ASSERT_EQ(yearRow.size(), 3);
  for (const QVariant& d : yearRow) EXPECT_TRUE(d.isNull() || d.toString().isEmpty());
  EXPECT_EQ(db().scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString(), QString());
  EXPECT_TRUE(s.dangqian_niandu.isEmpty());
  // The customer stays in 客户资料: its opening-account fields are cleared for the next year, while
  // other columns such as 供热面积 keep their values.
  const QVariantList customer =
      db().select(u"select 新开户,开户费,开户日期,供热面积 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, u"幸福'小区 1-101"_qs}}).rows.value(0);
  EXPECT_TRUE(customer[0].isNull());
  EXPECT_EQ(customer[1].toLongLong(), 0);
  EXPECT_TRUE(customer[2].isNull());
  EXPECT_EQ(customer[3], full.value(u"供热面积"_qs));
}

TEST_P(YearCycleTest, NewYearWritesEachFeeKindFlagsOnlyWhoGotAnItemAndResetsTheYearsMoney) {
  // All three fee kinds are on, with 角分 precision, an opening-fee unit price and a stop-fee ratio,
  // which the expected table below works through.
  s.kaihufei = s.tinggongfei = s.zhanyongfei = u"是"_qs;
  s.jisuan_jingdu = u"角分"_qs;
  s.kaihufei_jiage = m("10");
  s.tinggongfei_bilv = m("20");
  addCustomer(u"使用"_qs);
  addCustomer(u"零热费"_qs, {{u"热费金额"_qs, raw("0")}});
  addCustomer(u"停供"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("1")}});
  addCustomer(u"占用"_qs, {{u"当前状态"_qs, u"占用"_qs}, {u"应收占网费"_qs, raw("123.45")}});
  addCustomer(u"占用零"_qs, {{u"当前状态"_qs, u"占用"_qs}, {u"应收占网费"_qs, raw("0")}});
  addCustomer(u"撤网"_qs, {{u"当前状态"_qs, u"撤网户"_qs}, {u"是否欠费"_qs, u"是"_qs}});
  addCustomer(u"老户"_qs);
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  // Opened while no year was current: the only kind of new account the new year charges.
  addCustomer(u"新户"_qs, {{u"新开户"_qs, u"是"_qs}, {u"供热面积"_qs, raw("33.333")}});
  // An earlier year's item, which creation must leave in place.
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('老户','2025','供暖年费',5,5)"_qs);

  QStringList told;
  // Records each progress label so the test can check that none repeats.
  const YearChangeOutcome out = createChargeYear(db(), request(), s, [&](int, int, const QString& what) { told.append(what); });
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(out.message, u"创建成功"_qs);
  EXPECT_EQ(told.size(), QSet<QString>(told.begin(), told.end()).size());
  EXPECT_EQ(s.dangqian_niandu, u"2026"_qs);
  EXPECT_EQ(db().scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString(), u"2026"_qs);
  EXPECT_EQ(db().select(u"select 收费截止日期,开始供暖时间,结束供暖时间 from 收费年度 where 收费年度='2026'"_qs).rows.value(0),
            (QVariantList{u"2026-12-31"_qs, u"2026-11-15"_qs, u"2027-03-15"_qs}));

  // 33.333 × 10 = 333.33; 80 × 25 × 20 % = 400 replaces the stored stop fee.
  const QList<std::tuple<QString, QStringList, QString>> expected{
      {u"使用"_qs, {u"供暖年费 2000.00/2000.00"_qs}, u"是"_qs},
      {u"零热费"_qs, {}, u"否"_qs},
      {u"停供"_qs, {u"停供费 400.00/400.00"_qs}, u"是"_qs},
      {u"占用"_qs, {u"占网费 123.45/123.45"_qs}, u"是"_qs},
      {u"占用零"_qs, {}, u"否"_qs},
      {u"撤网"_qs, {}, u"是"_qs},  // keeps last year's flag
      {u"老户"_qs, {u"供暖年费 2000.00/2000.00"_qs}, u"是"_qs},
      {u"新户"_qs, {u"供暖年费 2000.00/2000.00"_qs, u"开户费 333.33/333.33"_qs}, u"是"_qs},
  };
  for (const auto& [address, itemsOfYear, flag] : expected) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_EQ(items(address), itemsOfYear);
    EXPECT_EQ(owing(address), flag);
    const QVariantList money = db().select(u"select 减免金额,优惠比例,优惠金额,已缴费用,开户减免,滞纳金,最后缴纳日期 from 客户资料 "
                                           "where 联系地址=:a"_qs,
                                           {{u"a"_qs, address}})
                                   .rows.value(0);
    // Indices 0–5 are money columns, 优惠比例 among them, which must be reset to 0; 最后缴纳日期 at index 6
    // must be null.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(money.value(i).toLongLong(), 0) << i;
    EXPECT_TRUE(money.value(6).isNull());
  }
  // Earlier years' items stay, and every new item carries the year and the late fees at 0.
  EXPECT_EQ(items(u"老户"_qs, u"2025"_qs), QStringList{u"供暖年费 0.00/0.00"_qs});
  // Counts new items whose late fees are not 0, that lack a fee name, or whose copied name or
  // region differs from the customer's; there must be none.
  EXPECT_EQ(db().scalar(u"select count(*) from 欠费明细表 where 交费年度='2026' and (滞纳金<>0 or 上次收取滞纳金<>0 "
                        "or 费用名称 is null or 客户姓名<>'张三' or 客户地区<>'一站')"_qs)
                .toInt(),
            0);
}

TEST_P(YearCycleTest, OpeningAndStopFeesInTheDatabaseEqualTheFeeRulesInEveryRoundingMode) {
  s.kaihufei = s.tinggongfei = u"是"_qs;
  // Type 商户 gets an opening-fee unit price of 7.77; even-numbered shapes use 无此类, which has no
  // price row.
  db().exec(u"insert into 客户类型 (客户类型,开户费单价) values ('商户',:p)"_qs, {{u"p"_qs, raw("7.77")}});
  // Fractions below, at and above each rounding edge.
  const QList<std::pair<const char*, const char*>> shapes{
      {"80", "25"}, {"33.33", "77.77"}, {"100.5", "20"}, {"0.01", "0.01"}, {"87.65", "26.4"}, {"12.345", "15.5"}};
  // Twelve customers: each shape once in use and once stopped, all new accounts, named like 使用-0.
  for (int i = 0; i < shapes.size(); ++i) {
    for (const char* status : {"使用", "停供"}) {
      addCustomer(u"%1-%2"_qs.arg(QString::fromUtf8(status)).arg(i),
                  {{u"当前状态"_qs, QString::fromUtf8(status)}, {u"新开户"_qs, u"是"_qs}, {u"客户类型"_qs, i % 2 ? u"商户"_qs : u"无此类"_qs},
                   {u"供热面积"_qs, raw(shapes[i].first)}, {u"供热标准"_qs, raw(shapes[i].second)}});
    }
  }
  struct Rule {
    const char* name;
    const char* price;
    const char* fixedOpening;
    bool byType;
    const char* ratio;
    const char* fixedStop;
  };
  // Three settings: by unit price with a stop ratio only, by customer type, and fixed amounts for
  // both fees.
  const QList<Rule> rules{{"by price", "12.5", "0", false, "33.3333", "0"},
                          {"by type", "12.5", "300", true, "12.5", "0"},
                          {"fixed", "12.5", "300", false, "20", "150.55"}};
  // With no current year, creation runs without archiving first.
  db().exec(u"delete from 当前收费年度"_qs);
  s.dangqian_niandu.clear();
  for (const QString& mode : {u"取整"_qs, u"四舍五入"_qs, u"角"_qs, u"角分"_qs}) {
    for (const Rule& r : rules) {
      SCOPED_TRACE((mode + u' ' + QString::fromUtf8(r.name)).toStdString());
      s.jisuan_jingdu = mode;
      s.kaihufei_jiage = m(r.price);
      s.kaihufei_guding = m(r.fixedOpening);
      s.kaihufei_leixing_danjia = r.byType ? u"是"_qs : u"否"_qs;
      s.tinggongfei_bilv = m(r.ratio);
      s.tinggongfei_jine = m(r.fixedStop);
      // Created and deleted again: each run starts from the same customers.
      ASSERT_TRUE(createChargeYear(db(), request(), s).done());
      // The same rules computed in C++ from the session, to compare with what the SQL wrote.
      const FeeSettings fees = FeeSettings::fromSession(s);
      for (const QVariantList& row : db().select(u"select c.当前状态,c.供热面积,c.供热标准,c.客户类型,c.开户费,c.应收停供费,"
                                                 "(select i.费用金额 from 欠费明细表 i where i.联系地址=c.联系地址 "
                                                 "and i.交费年度='2026' and i.费用名称='开户费') "
                                                 "from 客户资料 c"_qs)
                                         .rows) {
        const Money area = Money::fromRaw(row[1].toLongLong()), standard = Money::fromRaw(row[2].toLongLong());
        // 无此类 has no price row, so the expected type price is 0.
        const Money typePrice = row[3].toString() == u"商户" ? m("7.77") : Money();
        const Money opening = openingFee(area, typePrice, fees);
        EXPECT_EQ(row[4].toLongLong(), opening.raw()) << area.toString().toStdString();
        // A missing opening-fee item reads as 0, which matches only when the computed fee is 0.
        EXPECT_EQ(row[6].isNull() ? 0 : row[6].toLongLong(), opening.raw());
        // The stored stop fee is checked for stopped customers only.
        if (row[0].toString() == u"停供") {
          EXPECT_EQ(row[5].toLongLong(), stopHeatingFee(area, standard, fees).raw()) << area.toString().toStdString();
        }
      }
      ASSERT_TRUE(deleteChargeYear(db(), u"2026"_qs, s).done());
    }
  }
}

TEST_P(YearCycleTest, StopFeeWithoutRatioOrFixedAmountChargesTheStoredAmount) {
  s.tinggongfei = u"是"_qs;
  addCustomer(u"停供"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("88.8")}});
  // Neither a ratio nor a fixed amount is set, so the stored 88.8 becomes the item.
  changeYear();
  EXPECT_EQ(items(u"停供"_qs), QStringList{u"停供费 88.80/88.80"_qs});
}

TEST_P(YearCycleTest, SwitchedOffFeeKindsWriteNoItems) {
  addCustomer(u"停供"_qs, {{u"当前状态"_qs, u"停供"_qs}, {u"应收停供费"_qs, raw("88.8")}});
  addCustomer(u"占用"_qs, {{u"当前状态"_qs, u"占用"_qs}, {u"应收占网费"_qs, raw("50")}});
  ASSERT_TRUE(archiveCurrentYear(db(), u"2025"_qs, s).done());
  // None of the fee-kind flags is set in s, and this customer is 未联网, so 2026 gets no items even
  // though a price of 10 is set.
  addCustomer(u"新户"_qs, {{u"新开户"_qs, u"是"_qs}, {u"当前状态"_qs, u"未联网"_qs}});
  s.kaihufei_jiage = m("10");
  ASSERT_TRUE(createChargeYear(db(), request(), s).done());
  EXPECT_EQ(db().scalar(u"select count(*) from 欠费明细表 where 交费年度='2026'"_qs).toInt(), 0);
}

TEST_P(YearCycleTest, DeleteRemovesTheYearsItemsAndRowAndKeepsOtherYears) {
  addCustomer(u"甲"_qs);
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('甲','2025','供暖年费',5,5)"_qs);
  changeYear();
  addPayment(u"2025"_qs);  // an earlier year's payment does not stop it
  ASSERT_EQ(yearDeletePrecondition(db(), s), QString());
  const YearChangeOutcome out = deleteChargeYear(db(), u"2026"_qs, s);
  ASSERT_TRUE(out.done()) << out.message.toStdString();
  EXPECT_EQ(out.message, u"删除完毕"_qs);
  EXPECT_TRUE(s.dangqian_niandu.isEmpty());
  EXPECT_EQ(db().scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString(), QString());
  EXPECT_EQ(db().scalar(u"select count(*) from 收费年度 where 收费年度='2026'"_qs).toInt(), 0);
  EXPECT_TRUE(items(u"甲"_qs).isEmpty());
  EXPECT_EQ(items(u"甲"_qs, u"2025"_qs).size(), 1);
  EXPECT_EQ(owing(u"甲"_qs), u"否"_qs);  // as before the year was created
  // The year can be created again.
  ASSERT_TRUE(createChargeYear(db(), request(), s).done());
  EXPECT_EQ(items(u"甲"_qs), QStringList{u"供暖年费 2000.00/2000.00"_qs});
}

TEST_P(YearCycleTest, StoppedInBothYearsCountsEachYearOnce) {
  // Inserts an archived row with only the address, year and status.
  const auto archive = [&](const QString& address, const QString& year, const QString& status) {
    db().exec(u"insert into 历史客户资料 (联系地址,年度,当前状态) values (:a,:y,:s)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"s"_qs, status}});
  };
  for (const QString& year : {u"2023"_qs, u"2024"_qs}) {
    archive(u"两年'停供"_qs, year, u"停供"_qs);
    archive(u"一年停供"_qs, year, year == u"2023" ? u"停供"_qs : u"使用"_qs);
  }
  // Two 2024 rows for the same address must not count as two years.
  archive(u"同年两行"_qs, u"2024"_qs, u"停供"_qs);
  archive(u"同年两行"_qs, u"2024"_qs, u"停供"_qs);
  // Stopped in 2022 and 2024, but not in 2023.
  archive(u"别的年"_qs, u"2022"_qs, u"停供"_qs);
  archive(u"别的年"_qs, u"2024"_qs, u"停供"_qs);
  const ResultTable t = stoppedInBothYears(db(), u"2023"_qs, u"2024"_qs);
  EXPECT_EQ(t.columns, QStringList{u"联系地址"_qs});
  ASSERT_EQ(t.rowCount(), 1);
  EXPECT_EQ(t.rows[0][0].toString(), u"两年'停供"_qs);
  // A label carrying a quote and an or-clause matches nothing, so labels are bound as values
  // rather than spliced into the SQL.
  EXPECT_EQ(stoppedInBothYears(db(), u"2023') or ('1'='1"_qs, u"2024"_qs).rowCount(), 0);
}

HC_ON_BOTH_ENGINES(YearCycleTest);

}  // namespace
}  // namespace hc
