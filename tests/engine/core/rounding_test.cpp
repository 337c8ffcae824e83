/*
 * Checks sishe_wuru on Money values parsed from text and on exact products: positive halves round
 * up, as 2.5 gives 3, while negatives are cut toward zero, as -2.7 gives -2.
 */
#include "engine/core/rounding.h"

#include <gtest/gtest.h>

namespace hc {
namespace {

// Parses Latin-1 text so each case can be written as a plain C string.
Money m(const char* text) { return Money::fromText(QString::fromLatin1(text)); }

TEST(SisheWuru, HalvesUpAndNegativesTruncated) {
  struct Case { const char* x; qint64 expected; };
  for (const Case& c : {Case{"0.5", 1}, Case{"0.4999", 0}, Case{"-0.5", 0}, Case{"2.5", 3}, Case{"-2.5", -2},
                        Case{"-2.7", -2}, Case{"234.49", 234}, Case{"234.5", 235}, Case{"0", 0}})
    EXPECT_EQ(sishe_wuru(m(c.x)), c.expected) << c.x;
}

TEST(SisheWuru, WorksOnExactProducts) {
  EXPECT_EQ(sishe_wuru(Exact::of(m("1.005")) * m("100")), 101);  // 100.5 exactly; floating point gives 100
  EXPECT_EQ(sishe_wuru(Exact::of(m("19.99")) * m("100")), 1999);
}

}  // namespace
}  // namespace hc
