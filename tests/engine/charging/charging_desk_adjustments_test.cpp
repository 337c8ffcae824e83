/*
 * Checks the counter adjustments on one customer's items. applyYearDiscount sets a discount ratio
 * over a year's items; addItemReduction and addOpeningFeeReduction waive part of one item;
 * applyDiscountSetting applies the configured ratio for the customer type. Each call returns an
 * empty string when accepted and a refusal text when not, and a refused call leaves the
 * everything() snapshot unchanged. Accepted calls also update the customer row of that year and
 * add a run-log entry. A database failure throws DbError and leaves the items as they were.
 */
#include <gtest/gtest.h>

#include <functional>

#include "desk_fixture.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

using test::m;

class DeskAdjustmentsTest : public test::DeskTest {
 protected:
  // The rounding mode is fixed to 取整 and no refusal is expected; a call that throws never reaches
  // the comparison.
  void discount(const QString& year, const char* ratio) {
    EXPECT_EQ(applyYearDiscount(db(), clerk(), kAddress, year, m(ratio), u"取整"_qs), QString());
  }
};

TEST_P(DeskAdjustmentsTest, DiscountMovesArrearsByItsChangeAndSkipsTheOpeningFee) {
  const qint64 heating = addItem(kCurrent, u"供暖年费"_qs, "2000");
  const qint64 opening = addItem(kCurrent, u"开户费"_qs, "300");
  const qint64 property = addItem(kCurrent, u"物业费"_qs, "500", "450");  // 50 paid already
  const qint64 lastYear = addItem(kArchived, u"供暖年费"_qs, "1800");

  // Discounts are figured on the fee, not on what is owed. 2000 × 0.03 = 60 leaves 1940, and the
  // property fee's 500 × 0.03 = 15 comes off its remaining 450, giving 435.
  discount(kCurrent, "0.03");
  EXPECT_EQ(money(item(heating), u"优惠比例"), m("0.03"));
  EXPECT_EQ(money(item(heating), u"优惠金额"), m("60"));
  EXPECT_EQ(money(item(heating), u"欠费金额"), m("1940"));
  EXPECT_EQ(money(item(property), u"优惠金额"), m("15"));
  EXPECT_EQ(money(item(property), u"欠费金额"), m("435"));
  EXPECT_EQ(money(item(opening), u"优惠比例"), Money());
  EXPECT_EQ(money(item(opening), u"优惠金额"), Money());
  EXPECT_EQ(money(item(opening), u"欠费金额"), m("300"));
  EXPECT_EQ(money(item(lastYear), u"欠费金额"), m("1800"));
  // The customer row takes the last item's discount in number order.
  EXPECT_EQ(money(customer(kCurrent), u"优惠比例"), m("0.03"));
  EXPECT_EQ(money(customer(kCurrent), u"优惠金额"), m("15"));
  // Only the current year was discounted, so the archived row keeps no ratio.
  EXPECT_EQ(money(customer(kArchived), u"优惠比例"), Money());

  const QStringList once = everything();
  discount(kCurrent, "0.03");
  EXPECT_EQ(everything(), once) << "the same ratio again changes nothing";

  // A new ratio moves arrears by the change in discount. Heating goes from 60 to 100, so 1940
  // becomes 1900; property goes from 15 to 25, so 435 becomes 425.
  discount(kCurrent, "0.05");
  EXPECT_EQ(money(item(heating), u"欠费金额"), m("1900"));
  EXPECT_EQ(money(item(property), u"欠费金额"), m("425"));
  // Ratio 0 removes the discount, so each item's arrears return to what they were before any
  // discount.
  discount(kCurrent, "0");
  EXPECT_EQ(money(item(heating), u"欠费金额"), m("2000"));
  EXPECT_EQ(money(item(property), u"欠费金额"), m("450"));
  EXPECT_EQ(money(item(opening), u"欠费金额"), m("300"));
}

TEST_P(DeskAdjustmentsTest, ArchivedYearDiscountLandsOnTheArchivedRow) {
  const qint64 heating = addItem(kArchived, u"供暖年费"_qs, "1000");
  // An imported discount on an opening fee is taken back, its arrears with it.
  const qint64 opening = addItem(kArchived, u"开户费"_qs, "300", "280");
  db().exec(u"update 欠费明细表 set 优惠金额=:d where 编号=:n"_qs, {{u"d"_qs, m("20").toVariant()}, {u"n"_qs, opening}});

  // 1000 × 0.1 = 100 leaves 900. The opening item's imported 20 is cleared and its arrears rise
  // from 280 to 300. The archived customer row takes the heating item's ratio and amount, while
  // the current row's ratio stays null.
  discount(kArchived, "0.1");
  EXPECT_EQ(money(item(heating), u"欠费金额"), m("900"));
  EXPECT_EQ(money(item(opening), u"优惠金额"), Money());
  EXPECT_EQ(money(item(opening), u"欠费金额"), m("300"));
  EXPECT_EQ(money(customer(kArchived), u"优惠比例"), m("0.1"));
  EXPECT_EQ(money(customer(kArchived), u"优惠金额"), m("100"));
  EXPECT_TRUE(customer(kCurrent).value(u"优惠比例"_qs).isNull());
}

TEST_P(DeskAdjustmentsTest, ReductionLowersTheItemsAndRaisesTheCustomersColumn) {
  struct Case {
    QString year;
    QString feeName;
    bool openingButton;
    const char16_t* customerColumn;
  };
  // Each row pairs a fee with the customer column that collects its reductions; opening fees go
  // through their own call.
  const Case cases[] = {
      {kCurrent, u"供暖年费"_qs, false, u"减免金额"},
      {kCurrent, u"物业费"_qs, false, u"物业费减免"},
      {kCurrent, u"开户费"_qs, true, u"开户减免"},
      {kArchived, u"供暖年费"_qs, false, u"减免金额"},
      {kArchived, u"物业费"_qs, false, u"物业费减免"},
      {kArchived, u"开户费"_qs, true, u"开户减免"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year.toStdString() + " " + c.feeName.toStdString());
    const qint64 number = addItem(c.year, c.feeName, "300");
    // A 停供费 item beside the target checks that only the named fee is reduced.
    const qint64 otherFee = addItem(c.year, u"停供费"_qs, "100");
    // Customer rows are not reset between cases, so the rise is measured against the value read
    // just before the call.
    const Money before = money(customer(c.year), c.customerColumn);
    const QString refused = c.openingButton ? addOpeningFeeReduction(db(), clerk(), kAddress, c.year, m("50"))
                                            : addItemReduction(db(), clerk(), kAddress, c.year, c.feeName, m("50"));
    EXPECT_EQ(refused, QString());
    EXPECT_EQ(money(item(number), u"欠费金额"), m("250"));
    EXPECT_EQ(money(item(number), u"减免金额"), m("50"));
    EXPECT_EQ(money(item(otherFee), u"欠费金额"), m("100"));
    EXPECT_EQ(money(customer(c.year), c.customerColumn), before + m("50"));
    // Items are cleared so the next case finds only its own; the customer rows keep their running
    // totals.
    db().exec(u"delete from 欠费明细表"_qs);
  }
  // Only the named column grew: three reductions of 50 on each row.
  for (const QString& year : {kCurrent, kArchived}) {
    EXPECT_EQ(money(customer(year), u"减免金额"), m("50"));
    EXPECT_EQ(money(customer(year), u"物业费减免"), m("50"));
    EXPECT_EQ(money(customer(year), u"开户减免"), m("50"));
  }
}

TEST_P(DeskAdjustmentsTest, ReductionOfAnItemPaidMeanwhileWritesNothing) {
  addItem(kCurrent, u"开户费"_qs, "300");
  const QStringList before = everything();
  // With no item of that fee and year left to reduce, each call throws DbError instead of
  // returning a refusal, and writes nothing.
  EXPECT_THROW((void)addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("50")), DbError);
  EXPECT_THROW((void)addOpeningFeeReduction(db(), clerk(), kAddress, kArchived, m("50")), DbError);
  EXPECT_EQ(everything(), before);
}

TEST_P(DeskAdjustmentsTest, RatioOutsideZeroToOneAndReductionBeyondTheArrearsAreRefused) {
  const qint64 heating = addItem(kCurrent, u"供暖年费"_qs, "2000");
  const qint64 opening = addItem(kCurrent, u"开户费"_qs, "300", "200");  // 100 paid already
  const QString ratioRule = u"全年优惠比例必须是0到1之间的小数，例如输入0.03就是优惠3%"_qs;
  struct Case {
    const char* name;
    std::function<QString()> adjust;
    QString refusal;
  };
  const QList<Case> cases{
      {"ratio 3 meant as 3 %", [&] { return applyYearDiscount(db(), clerk(), kAddress, kCurrent, m("3"), u"取整"_qs); },
       ratioRule},
      {"ratio -0.1, a surcharge",
       [&] { return applyYearDiscount(db(), clerk(), kAddress, kCurrent, m("-0.1"), u"取整"_qs); }, ratioRule},
      {"reduction raising arrears",
       [&] { return addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("-500")); },
       u"减免金额不能小于0"_qs},
      {"reduction beyond the arrears",
       [&] { return addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("5000")); },
       u"减免金额5000超过了欠费金额2000，不能减免"_qs},
      {"reduction below a fen",
       [&] { return addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("0.001")); },
       u"减免金额“0.001”最多只能有两位小数（精确到分）"_qs},
      // The opening fee owes 200 as stored, whatever its fee was.
      {"opening-fee reduction beyond what is still owed",
       [&] { return addOpeningFeeReduction(db(), clerk(), kAddress, kCurrent, m("200.01")); },
       u"减免金额200.01超过了欠费金额200，不能减免"_qs},
  };
  // Each refusal must come back as text and leave the database exactly as before.
  const QStringList before = everything();
  for (const Case& c : cases) {
    EXPECT_EQ(c.adjust(), c.refusal) << c.name;
    EXPECT_EQ(everything(), before) << c.name;
  }

  // The bounds themselves are taken: the whole fee as discount, the rest waived.
  discount(kCurrent, "1");
  EXPECT_EQ(money(item(heating), u"欠费金额"), Money());
  EXPECT_EQ(addOpeningFeeReduction(db(), clerk(), kAddress, kCurrent, m("200")), QString());
  EXPECT_EQ(money(item(opening), u"欠费金额"), Money());
  EXPECT_EQ(money(customer(kCurrent), u"开户减免"), m("200"));
  // Nothing is left to waive.
  EXPECT_EQ(addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("0.01")),
            u"减免金额0.01超过了欠费金额0，不能减免"_qs);
}

TEST_P(DeskAdjustmentsTest, DiscountSettingFillsOnlyItemsThatHaveNone) {
  // The 0.03 setting is for 居民, the fixture customer's type, and runs to 30 November.
  db().exec(u"insert into 优惠设置 (客户类型,优惠比率,截止日期) values ('居民',:r,'2025-11-30')"_qs,
            {{u"r"_qs, m("0.03").toVariant()}});
  const qint64 heating = addItem(kCurrent, u"供暖年费"_qs, "4200");
  const qint64 property = addItem(kCurrent, u"物业费"_qs, "500");
  const qint64 opening = addItem(kCurrent, u"开户费"_qs, "300");
  const qint64 lastYear = addItem(kArchived, u"供暖年费"_qs, "1800");
  // The clerk gave 5 % at the counter, then took 2,000: 4,200 − 210 − 2,000.
  discount(kCurrent, "0.05");
  db().exec(u"update 欠费明细表 set 欠费金额=欠费金额-:p where 编号=:n"_qs,
            {{u"p"_qs, m("2000").toVariant()}, {u"n"_qs, heating}});
  // The property item is put back to no discount, so it is the one current item the setting has to
  // fill.
  db().exec(u"update 欠费明细表 set 优惠比例=0, 优惠金额=0, 欠费金额=费用金额 where 编号=:n"_qs, {{u"n"_qs, property}});

  const QDate beforeDeadline(2025, 11, 15);
  // Heating already has its 5 % discount, so it keeps 210 and 1990. Property gets 500 × 0.03 = 15
  // and owes 485; the opening fee is skipped.
  EXPECT_EQ(applyDiscountSetting(db(), clerk(), kAddress, kCurrent, beforeDeadline, u"角分"_qs), QString());
  EXPECT_EQ(money(item(heating), u"优惠金额"), m("210"));
  EXPECT_EQ(money(item(heating), u"欠费金额"), m("1990"));
  EXPECT_EQ(money(item(property), u"优惠比例"), m("0.03"));
  EXPECT_EQ(money(item(property), u"欠费金额"), m("485"));
  EXPECT_EQ(money(item(opening), u"欠费金额"), m("300"));
  // For the archived year the item's arrears stay at 1800.
  EXPECT_EQ(applyDiscountSetting(db(), clerk(), kAddress, kArchived, beforeDeadline, u"角分"_qs), QString());
  EXPECT_EQ(money(item(lastYear), u"欠费金额"), m("1800"));

  // Past the deadline, or again, nothing given is taken back.
  const QStringList given = everything();
  for (const QDate& day : {beforeDeadline, QDate(2025, 12, 1)}) {
    EXPECT_EQ(applyDiscountSetting(db(), clerk(), kAddress, kCurrent, day, u"角分"_qs), QString());
    EXPECT_EQ(everything(), given) << day.toString(Qt::ISODate).toStdString();
  }
}

TEST_P(DeskAdjustmentsTest, CounterDiscountsAndReductionsAreInTheRunLog) {
  const qint64 heating = addItem(kCurrent, u"供暖年费"_qs, "4200");
  addItem(kCurrent, u"开户费"_qs, "300");
  // 4200 × 0.05 = 210; with the reduction of 10, the heating item owes 4200 − 210 − 10 = 3980.
  discount(kCurrent, "0.05");
  discount(kCurrent, "0.05");  // no change, no entry
  EXPECT_EQ(addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("10")), QString());
  EXPECT_EQ(addOpeningFeeReduction(db(), clerk(), kAddress, kCurrent, m("20")), QString());
  EXPECT_EQ(money(item(heating), u"欠费金额"), m("3980"));

  QStringList log;
  for (const QVariantList& r : db().select(u"select 用户名,行为,备注 from 运行日志"_qs).rows)
    log.append(r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString());
  log.sort();  // one second may hold them all
  const QString who = session().yonghuming;
  // Only the heating item's discount is logged, together with its previous amount. The opening fee
  // takes no discount, and the repeated ratio changed nothing.
  EXPECT_EQ(log, (QStringList{who + u"|收费优惠|幸福小区1-1-101 2025年度供暖年费 优惠比例：0.05 优惠金额：210（原0）"_qs,
                              who + u"|收费减免|幸福小区1-1-101 2025年度供暖年费 减免金额：10"_qs,
                              who + u"|收费减免|幸福小区1-1-101 2025年度开户费 减免金额：20"_qs}));
}

TEST_P(DeskAdjustmentsTest, FailureAfterTheItemsRollsThemBack) {
  addItem(kCurrent, u"供暖年费"_qs, "2000");
  addItem(kCurrent, u"物业费"_qs, "500");
  // The customer row is written last; without its table that write fails.
  db().exec(u"alter table 客户资料 rename to 客户资料_停用"_qs);
  // Every item row is read in number order for a full comparison.
  const auto items = [&] { return db().select(u"select * from 欠费明细表 order by 编号"_qs).rows; };
  const auto before = items();
  const std::function<void()> writes[] = {
      [&] { discount(kCurrent, "0.03"); },
      [&] { (void)addItemReduction(db(), clerk(), kAddress, kCurrent, u"供暖年费"_qs, m("50")); },
  };
  for (const auto& write : writes) {
    // Both calls fail at the customer-row write after changing items, so equal item rows show that
    // the item writes were rolled back.
    EXPECT_THROW(write(), DbError);
    EXPECT_EQ(items(), before);
  }
}

HC_ON_BOTH_ENGINES(DeskAdjustmentsTest);

}  // namespace
}  // namespace hc
