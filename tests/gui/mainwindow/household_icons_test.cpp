/*
 * Checks HouseholdIcons, which supplies household pictures in the two modes kFlat and kRound,
 * legend pictures, and tree-node pictures for kTreeLevels levels. Every icon is rendered to an
 * image before comparing, so two icons count as equal only when their pixels match. The
 * parameterised tests run once per mode; the plain tests cover mode fallback, out-of-range indexes
 * and icon sharing.
 */
#include "gui/mainwindow/household_icons.h"

#include <QImage>
#include <gtest/gtest.h>

namespace hc {
namespace {

const QString kFlat = u"默认模式"_qs;
const QString kRound = u"图标模式一"_qs;

// Renders the icon at size × size, 48 by default, so comparisons are made pixel by pixel.
QImage picture(const QIcon& icon, int size = 48) { return icon.pixmap(size, size).toImage(); }

QImage household(int index, const QString& mode) { return picture(HouseholdIcons::household(index, mode)); }

class HouseholdIconsTest : public ::testing::TestWithParam<QString> {};

// Each index is compared with every earlier index, so kCount indexes need kCount × (kCount − 1) /
// 2 comparisons to show they are all different.
TEST_P(HouseholdIconsTest, EveryIndexHasItsOwnPicture) {
  for (int i = 0; i < HouseholdIcons::kCount; ++i) {
    const QImage a = household(i, GetParam());
    ASSERT_FALSE(a.isNull()) << "index " << i;
    EXPECT_EQ(a.size(), QSize(48, 48)) << "index " << i;
    for (int j = 0; j < i; ++j) EXPECT_NE(a, household(j, GetParam())) << "indexes " << j << " and " << i;
  }
}

TEST_P(HouseholdIconsTest, LegendShowsTheListPictures) {
  using Kind = HouseholdIcons::LegendKind;
  const QString mode = GetParam();
  // Each legend kind must draw exactly the household picture for its index in the same mode.
  EXPECT_EQ(picture(HouseholdIcons::legend(Kind::Owing, mode)), household(HouseholdIcons::kOwing, mode));
  EXPECT_EQ(picture(HouseholdIcons::legend(Kind::NotOwing, mode)), household(HouseholdIcons::kNotOwing, mode));
  EXPECT_EQ(picture(HouseholdIcons::legend(Kind::Stopped, mode)), household(HouseholdIcons::kStopped, mode));
}

INSTANTIATE_TEST_SUITE_P(BothModes, HouseholdIconsTest, ::testing::Values(kFlat, kRound));

TEST(HouseholdIcons, TheTwoModesLookDifferent) {
  for (int i = 0; i < HouseholdIcons::kCount; ++i) EXPECT_NE(household(i, kFlat), household(i, kRound)) << i;
}

// Both an empty mode and an unlisted mode name must fall back to the kFlat picture.
TEST(HouseholdIcons, AnUnknownModeIsTheDefaultMode) {
  for (const QString& mode : {QString(), u"图标模式二"_qs})
    EXPECT_EQ(household(HouseholdIcons::kOwing, mode), household(HouseholdIcons::kOwing, kFlat));
}

// -1, kCount and kTreeLevels lie just outside the valid ranges [0, kCount) and [0, kTreeLevels),
// and each gives a null icon.
TEST(HouseholdIcons, IndexesOutsideTheTablesGiveNoPicture) {
  EXPECT_TRUE(HouseholdIcons::household(-1, kFlat).isNull());
  EXPECT_TRUE(HouseholdIcons::household(HouseholdIcons::kCount, kRound).isNull());
  EXPECT_TRUE(HouseholdIcons::treeNode(HouseholdIcons::kTreeLevels).isNull());
}

TEST(HouseholdIcons, EveryTreeLevelHasItsOwnPicture) {
  for (int level = 0; level < HouseholdIcons::kTreeLevels; ++level) {
    const QImage a = picture(HouseholdIcons::treeNode(level), 16);
    ASSERT_FALSE(a.isNull()) << "level " << level;
    for (int j = 0; j < level; ++j) EXPECT_NE(a, picture(HouseholdIcons::treeNode(j), 16)) << j << " and " << level;
  }
}

// Many list items share one icon: asking again must not read the file again.
TEST(HouseholdIcons, RepeatedRequestsShareOnePicture) {
  const QIcon first = HouseholdIcons::household(HouseholdIcons::kStopped, kFlat);
  // Equal cache keys mean both calls return the same shared icon data, not two separate loads.
  EXPECT_EQ(first.cacheKey(), HouseholdIcons::household(HouseholdIcons::kStopped, kFlat).cacheKey());
}

}  // namespace
}  // namespace hc
