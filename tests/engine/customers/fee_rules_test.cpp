/*
 * Tests the pure fee rules in fee_rules.h: the heating fee and heating item, the opening fee, the
 * three percentage fees, the property total, and how FeeSettings is read from a Session. Each test
 * walks a table of cases under SCOPED_TRACE, varying jisuan_jingdu and one or two rates. The cases
 * pin the rounding per mode: 取整 drops the fraction, 四舍五入 rounds half up to whole units, 角 and 角分
 * round to one and two decimals, and an unknown mode leaves the amount as it is.
 */
#include "engine/customers/fee_rules.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Only the mode is set; every rate and price keeps its default.
FeeSettings inMode(const char* mode) {
  FeeSettings s;
  s.jisuan_jingdu = QString::fromUtf8(mode);
  return s;
}

TEST(FeeRules, HeatingFeeAndTheHeatingItemByEachMode) {
  struct Case { const char *area, *standard, *mode, *fee; };
  for (const Case& c : {
           // 40.5 × 22.8 = 923.4 and 10 × 22.85 = 228.5, so the modes split at .5. 1 × 2.675 under
           // 角分 gives 2.68, rounding half up at the second decimal.
           Case{"40.5", "22.8", "取整", "923"}, Case{"40.5", "22.8", "四舍五入", "923"},
           Case{"40.5", "22.8", "角", "923.4"}, Case{"40.5", "22.8", "角分", "923.40"},
           Case{"10", "22.85", "四舍五入", "229"}, Case{"10", "22.85", "取整", "228"},
           Case{"10", "22.85", "角", "228.5"}, Case{"1", "2.675", "角分", "2.68"},
       }) {
    SCOPED_TRACE(std::string(c.area) + " x " + c.standard + " " + c.mode);
    EXPECT_EQ(heatingFee(m(c.area), m(c.standard), inMode(c.mode)), m(c.fee));
  }
  // A typed heating fee is brought to the mode alone before it becomes an item.
  struct Typed { const char *typed, *mode, *item; };
  // heatingItemAmount only rounds the typed amount, for example 923.455 to 923.46 under 角分.
  for (const Typed& c : {Typed{"923.45", "取整", "923"}, Typed{"923.45", "四舍五入", "923"},
                         Typed{"923.55", "四舍五入", "924"}, Typed{"923.45", "角", "923.5"},
                         Typed{"923.455", "角分", "923.46"}, Typed{"923.455", "其他", "923.455"}}) {
    SCOPED_TRACE(std::string(c.typed) + " " + c.mode);
    EXPECT_EQ(heatingItemAmount(m(c.typed), inMode(c.mode)), m(c.item));
  }
}

TEST(FeeRules, OpeningFeeTypePriceBeatsFixedAmountBeatsAreaPrice) {
  struct Case { const char *jiage, *guding; bool byType; const char *typePrice, *area, *mode, *fee; };
  // With the type price on, it is multiplied by the area (4 × 100 = 400) and replaces both other
  // prices, even when it is 0. Otherwise a nonzero guding wins over jiage × area.
  for (const Case& c : {
           Case{"0", "0", false, "9", "100", "取整", "0"},
           Case{"5", "0", false, "9", "40.5", "取整", "202"},    // 202.5 loses its fraction
           Case{"5", "0", false, "9", "40.5", "角分", "202.5"},
           Case{"5", "300", false, "9", "40.5", "取整", "300"},   // fixed, whatever the area
           Case{"5", "300", false, "9", "1000", "取整", "300"},
           Case{"5", "300", true, "4", "100", "取整", "400"},     // the type's price replaces both
           Case{"5", "300", true, "0", "100", "取整", "0"},       // a type without a row
           Case{"0", "0", true, "4.25", "40.5", "四舍五入", "172"},  // 172.125
       }) {
    FeeSettings s = inMode(c.mode);
    s.kaihufei_jiage = m(c.jiage);
    s.kaihufei_guding = m(c.guding);
    s.openingFeeByType = c.byType;
    SCOPED_TRACE(std::string(c.jiage) + "/" + c.guding + "/" + (c.byType ? "type " : "") + c.typePrice + " area " + c.area);
    EXPECT_EQ(openingFee(m(c.area), m(c.typePrice), s), m(c.fee));
  }
}

TEST(FeeRules, PercentFeesOfAreaTimesStandard) {
  struct Case { const char *ratio, *fixed, *area, *standard, *mode, *stop, *withdrawal, *occupancy; };
  for (const Case& c : {
           // 30 % of 100 × 20 = 2000 gives 600. tinggongfei_jine, when nonzero, replaces only the
           // stop fee.
           Case{"30", "0", "100", "20", "取整", "600", "600", "600"},
           Case{"30", "150", "100", "20", "取整", "150", "600", "600"},  // only the stop fee has a fixed amount
           Case{"0", "0", "100", "20", "角分", "0", "0", "0"},
           Case{"30", "0", "40.5", "22.8", "取整", "277", "277", "277"},  // 277.02
           Case{"30", "0", "40.5", "22.8", "角分", "277.02", "277.02", "277.02"},
           Case{"15", "0", "40.5", "22.8", "四舍五入", "139", "139", "139"},  // 138.51
           Case{"15", "0", "40.5", "22.8", "角", "138.5", "138.5", "138.5"},
           Case{"12.5", "0", "10", "22.85", "角分", "28.56", "28.56", "28.56"},  // 28.5625
       }) {
    FeeSettings s = inMode(c.mode);
    s.tinggongfei_bilv = s.chewangfei_bilv = s.zhanyongfei_bilv = m(c.ratio);
    s.tinggongfei_jine = m(c.fixed);
    SCOPED_TRACE(std::string(c.ratio) + "% fixed " + c.fixed + " of " + c.area + " x " + c.standard + " " + c.mode);
    EXPECT_EQ(stopHeatingFee(m(c.area), m(c.standard), s), m(c.stop));
    EXPECT_EQ(withdrawalFee(m(c.area), m(c.standard), s), m(c.withdrawal));
    EXPECT_EQ(occupancyFee(m(c.area), m(c.standard), s), m(c.occupancy));
  }
}

TEST(FeeRules, PropertyTotalIsRoundedByTheModeAlone) {
  struct Case { const char *mode, *total; };
  // 40.5 × 1.25 = 50.625
  for (const Case& c : {Case{"取整", "50"}, Case{"", "50"}, Case{"四舍五入", "51"}, Case{"角", "50.6"},
                        Case{"角分", "50.63"}, Case{"其他", "50.625"}}) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(propertyFeeTotal(m("40.5"), m("1.25"), inMode(c.mode)), m(c.total));
  }
}

TEST(FeeRules, SettingsAreTakenFromTheSession) {
  Session session;
  session.jisuan_jingdu = u"角"_qs;
  // openingFeeByType is true for 是 and false for 否, as the two reads show.
  session.kaihufei_leixing_danjia = u"是"_qs;
  session.tinggongfei_jine = m("150");
  session.zhanyongfei_bilv = m("15");
  const FeeSettings s = FeeSettings::fromSession(session);
  EXPECT_EQ(s.jisuan_jingdu, u"角"_qs);
  EXPECT_TRUE(s.openingFeeByType);
  EXPECT_EQ(s.tinggongfei_jine, m("150"));
  EXPECT_EQ(s.zhanyongfei_bilv, m("15"));
  session.kaihufei_leixing_danjia = u"否"_qs;
  EXPECT_FALSE(FeeSettings::fromSession(session).openingFeeByType);
}

}  // namespace
}  // namespace hc
