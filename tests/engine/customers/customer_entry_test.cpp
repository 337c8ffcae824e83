/*
 * Tests the entry helpers without a database. It covers deriving heating area from building area
 * and a ratio, the heating fee and property total from status, rates and FeeSettings, composing
 * the address, reading amount fields with refusals that name the field, and the option boxes
 * offered for a status or at opening. m() parses Money from UTF-8 text so that expected values
 * compare as Money rather than as text.
 */
#include "engine/customers/customer_entry.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"

namespace hc {
namespace {

Money m(const char* t) { return Money::fromText(QString::fromUtf8(t)); }

TEST(CustomerEntryDerived, HeatingAreaFromBuildingAreaAndRatio) {
  struct Case {
    const char* building;
    const char* ratio;
    const char16_t* formula;
    std::optional<const char*> area;
  } cases[] = {
      {"100", "1.25", u"除", "80"},
      {"100", "0.8", u"乘", "80"},
      {"10", "3", u"除", "3.3333"},   // nearest, four decimals
      {"2", "3", u"除", "0.6667"},
      {"1.0001", "0.5", u"乘", "0.5001"},  // 0.50005: the half goes away from zero
      {"1.0001", "0.4", u"乘", "0.4"},     // 0.40004 -> 0.4000
      {"100", "0", u"除", std::nullopt},   // a ratio of 0 leaves the area
  };
  for (const Case& c : cases) {
    const auto area = heatingAreaFromBuilding(m(c.building), m(c.ratio), QString::fromUtf16(c.formula));
    ASSERT_EQ(area.has_value(), c.area.has_value()) << c.building << " " << c.ratio;
    if (area) {
      EXPECT_EQ(*area, m(*c.area)) << c.building << " " << c.ratio;
    }
  }
  // Text that is not a number, or is empty, gives no area rather than zero.
  EXPECT_FALSE(heatingAreaText(u"abc"_qs, u"1"_qs, u"除"_qs));
  EXPECT_FALSE(heatingAreaText(u""_qs, u"1"_qs, u"除"_qs));
}

TEST(CustomerEntryDerived, HeatingFeeFollowsStatusAndMode) {
  FeeSettings s;
  // Under 角 the result keeps one decimal: 40.5 × 22.8 = 923.4.
  s.jisuan_jingdu = u"角"_qs;
  EXPECT_EQ(heatingFeeForStatus(u"使用"_qs, m("40.5"), m("22.8"), s), m("923.4"));
  EXPECT_EQ(heatingFeeForStatus(u"停供"_qs, m("40.5"), m("22.8"), s), Money());
  EXPECT_EQ(heatingFeeText(u"40.5"_qs, u"22.8"_qs, s), u"923.4"_qs);
  // A comma as decimal separator is not accepted.
  EXPECT_FALSE(heatingFeeText(u"40,5"_qs, u"22.8"_qs, s));
  // 100 × 1.255 = 125.5, which is already exact at one decimal.
  EXPECT_EQ(propertyTotalText(u"100"_qs, u"1.255"_qs, s), u"125.5"_qs);
}

TEST(CustomerEntryDerived, AddressJoinsTheAreaNamesWithoutSeparators) {
  // The last flag decides whether the "3" goes in before the room. Without it the result is
  // …2单元301, and with it …2单元3301.
  EXPECT_EQ(composeAddress(u"幸福小区"_qs, u"1号楼"_qs, u"2单元"_qs, u"3"_qs, u"301"_qs, false), u"幸福小区1号楼2单元301"_qs);
  EXPECT_EQ(composeAddress(u"幸福小区"_qs, u"1号楼"_qs, u"2单元"_qs, u"3"_qs, u"301"_qs, true), u"幸福小区1号楼2单元3301"_qs);
}

TEST(CustomerEntryDerived, AmountsThatAreNotNumbersAreRefusedByName) {
  CustomerRecord r;
  r.area = u"80"_qs;
  r.standard = u"22.8"_qs;
  r.heatingFee = u"1824"_qs;
  // Empty optional amounts read as 0, while an empty area is refused with its own message.
  EXPECT_EQ(readAmounts(r, true).refusal, QString());  // empty optional amounts read as 0
  const struct {
    // A member pointer lets each case break exactly one field of a copy of the valid record.
    QString CustomerRecord::*field;
    const char16_t* text;
    const char16_t* refusal;
  } cases[] = {
      {&CustomerRecord::area, u"八十", u"供热面积“八十”不是有效的数字"},
      {&CustomerRecord::area, u"", u"供热面积不能为空"},
      {&CustomerRecord::heatingFee, u"1,824", u"热费金额“1,824”不是有效的数字"},
      {&CustomerRecord::buildingArea, u"12a", u"建筑面积“12a”不是有效的数字"},
      {&CustomerRecord::propertyTotal, u"x", u"物业总额“x”不是有效的数字"},
  };
  for (const auto& c : cases) {
    CustomerRecord bad = r;
    bad.*c.field = QString::fromUtf16(c.text);
    EXPECT_EQ(readAmounts(bad, true).refusal, QString::fromUtf16(c.refusal));
  }
}

TEST(CustomerEntryBoxes, StatusChoiceShowsTicksAndEnablesTheBoxesOfThatStatus) {
  Session s;
  s.dangqian_niandu = u"2026"_qs;
  s.kaihufei = s.tinggongfei = s.chewangfei = s.zhanyongfei = u"是"_qs;
  const auto state = [&](const char16_t* status) { return boxesForStatus({}, QString::fromUtf16(status), s); };
  // on requires the box to be visible, ticked and enabled, while off checks only unticked and
  // disabled, not visibility.
  const auto on = [](const OptionBox& b) { return b.visible && b.checked && b.enabled; };
  const auto off = [](const OptionBox& b) { return !b.checked && !b.enabled; };

  OptionBoxes inUse = state(u"使用");
  EXPECT_TRUE(on(inUse.newAccount) && on(inUse.openingFee));
  EXPECT_TRUE(off(inUse.stopHeating) && off(inUse.withdrawal) && off(inUse.occupancy));
  const OptionBoxes stop = state(u"停供");
  EXPECT_TRUE(on(stop.stopHeating) && off(stop.newAccount) && off(stop.openingFee) && off(stop.occupancy));
  EXPECT_TRUE(on(state(u"占用").occupancy) && off(state(u"占用").stopHeating));
  EXPECT_TRUE(on(state(u"撤网户").withdrawal) && off(state(u"撤网户").newAccount));
  const OptionBoxes none = state(u"未联网");
  for (const OptionBox* b : {&none.newAccount, &none.openingFee, &none.stopHeating, &none.withdrawal, &none.occupancy})
    EXPECT_TRUE(off(*b));

  // A fee switched off in the settings is neither shown nor ticked.
  s.tinggongfei = u"否"_qs;
  // With 停供 fees switched off, the stop box is neither shown nor ticked even for a stopped status.
  EXPECT_FALSE(state(u"停供").stopHeating.visible || state(u"停供").stopHeating.checked);
  // Without a charge year only "新开户" follows the status.
  s.dangqian_niandu.clear();
  EXPECT_TRUE(on(state(u"使用").newAccount));
  EXPECT_FALSE(state(u"停供").stopHeating.visible);
}

// At opening the boxes follow the row. A stopped row with a stop fee shows that box ticked and
// hides the new-account and opening-fee boxes. A 使用 row marked 新开户 ticks new account and shows the
// opening fee unticked.
TEST(CustomerEntryBoxes, OpeningShowsTheRowsOwnFees) {
  Session s;
  s.dangqian_niandu = u"2026"_qs;
  CustomerRecord r;
  r.status = u"停供"_qs;
  r.stopFee = m("600");
  const OptionBoxes edit = boxesAtOpening(r, EntryMode::Edit, s);
  EXPECT_TRUE(edit.stopHeating.visible && edit.stopHeating.checked);
  EXPECT_FALSE(edit.newAccount.visible || edit.openingFee.visible);
  r.status = u"使用"_qs;
  r.newAccount = u"是"_qs;
  const OptionBoxes inUse = boxesAtOpening(r, EntryMode::Edit, s);
  EXPECT_TRUE(inUse.newAccount.checked && inUse.openingFee.visible && !inUse.openingFee.checked);
}

}  // namespace
}  // namespace hc
