#include "platform/workbook/sheet_text.h"

#include <gtest/gtest.h>

#include "xlsx_test_parts.h"

namespace hc {
namespace {

// Cells may come in any order and be overwritten or emptied (a formula whose
// cached result is empty); the rows read as if the grid were dense.
TEST(SheetText, KeepsCellsInColumnOrderWhateverOrderTheyCome) {
  SheetText sheet;
  sheet.set(1, 4, QStringLiteral("e"));
  sheet.set(1, 0, QStringLiteral("a"));
  sheet.set(1, 2, QStringLiteral("c"));
  sheet.set(1, 2, QStringLiteral("C"));
  sheet.set(1, 4, QString());
  sheet.set(3, 1, QString());  // emptying nothing adds no row
  sheet.set(0, 16383, QStringLiteral("z"));

  EXPECT_EQ(test::gridText(sheet), std::string(16383, '|') + "z\na||C\n");
  EXPECT_EQ(sheet.rowCount(), 2);
  EXPECT_EQ(sheet.cellCount(), 3);
  EXPECT_EQ(sheet.rowWidth(1), 3);
  EXPECT_EQ(sheet.row(1, 5).join(u'|').toStdString(), "a||C||");
  EXPECT_EQ(sheet.row(1, 1).join(u'|').toStdString(), "a");
  EXPECT_EQ(sheet.row(7, 2).join(u'|').toStdString(), "|");
  EXPECT_EQ(sheet.cell(1, 3), QString());
  EXPECT_EQ(sheet.cell(-1, 0), QString());
}

}  // namespace
}  // namespace hc
