/*
 * Checks how customer rows are read from a worksheet. composeAddress builds an address from the
 * lettered cells, using the first AddressOptions box that is ticked. readCurrentYearRows turns
 * rows into customer rows whose heating fee is computed or typed and then rounded by the named
 * mode. readHistoryRows reads archived rows that are unique per address and year. Both readers
 * report a bad row as a refusal that carries its one-based sheet row and keep reading, and both
 * stop at a row whose address ends the import.
 */
#include "engine/customerlist/customer_workbook.h"

#include <gtest/gtest.h>

#include "platform/workbook/sheet_text.h"

namespace hc {
namespace {

// Parses UTF-8 text into Money so expected amounts can be written as literals.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// A sheet with headings in row 1 and the given rows below, each "col=text" pairs by letter.
SheetText sheetOf(const QList<QList<std::pair<char, QString>>>& rows) {
  // Index 0 holds the heading, so data row r goes to index r + 1, which the readers report as
  // sheet row r + 2; letter - 'A' turns 'D' into column 3.
  SheetText sheet;
  sheet.set(0, 0, u"客户姓名"_qs);
  for (int r = 0; r < rows.size(); ++r)
    for (const auto& [letter, text] : rows[r]) sheet.set(r + 1, letter - 'A', text);
  return sheet;
}

TEST(CustomerWorkbook, AddressComposedByTheFirstTickedBox) {
  // There are twenty-six empty cells, one per letter from A to Z, so index 3 is D and indices 12
  // to 16 are M to Q.
  QStringList cells(26);
  cells[3] = u"D列地址"_qs;
  cells[12] = u"幸福小区"_qs, cells[13] = u"1号楼"_qs, cells[14] = u"2"_qs, cells[15] = u"3"_qs, cells[16] = u"301"_qs;
  struct Case { bool box2, box7, box8, words; const char* address; };
  // Without words, a box joins its cells in order; box 7 joins M N O Q and gives 幸福小区1号楼2301. With
  // words, 单元 follows O and 层 follows P. With no box ticked, the D cell is taken as it is.
  for (const Case& c : {
           Case{false, false, false, true, "D列地址"},
           Case{true, false, false, true, "幸福小区1号楼301"},
           Case{false, true, false, false, "幸福小区1号楼2301"},
           Case{false, true, false, true, "幸福小区1号楼2单元301"},
           Case{false, false, true, false, "幸福小区1号楼23301"},
           Case{false, false, true, true, "幸福小区1号楼2单元3层301"},
           Case{true, true, true, true, "幸福小区1号楼301"},  // CheckBox2 is asked first
           Case{false, true, true, true, "幸福小区1号楼2单元301"},
       }) {
    AddressOptions o;
    o.districtBuildingRoom = c.box2, o.districtBuildingUnitRoom = c.box7, o.districtBuildingUnitFloorRoom = c.box8;
    o.addWords = c.words;
    EXPECT_EQ(composeAddress(cells, o), QString::fromUtf8(c.address)) << c.address;
  }
}

TEST(CustomerWorkbook, ReadingStopsAtAnAddressOfOnlyTheAddedWords) {
  AddressOptions o;
  o.districtBuildingUnitRoom = true;
  o.addWords = true;
  // Sheet row 2 has no N or O, but box 7 still composes it, so the empty O gains 单元 and the
  // address reads 幸福小区单元101. Sheet row 4 is never reached.
  const SheetText sheet = sheetOf({{{'M', u"幸福小区"_qs}, {'Q', u"101"_qs}},
                                   {{'A', u"无地址"_qs}},  // composes to "单元": the end
                                   {{'M', u"幸福小区"_qs}, {'Q', u"102"_qs}}});
  const auto read = readCurrentYearRows(sheet, o, u"取整"_qs);
  ASSERT_EQ(read.rows.size(), 1);
  EXPECT_EQ(read.rows[0].address, u"幸福小区单元101"_qs);
  EXPECT_TRUE(read.refusals.isEmpty());
  o.districtBuildingUnitRoom = false;
  o.districtBuildingUnitFloorRoom = true;
  // With box 8 and words, all-empty cells compose to the added words alone, and that also ends the
  // import.
  EXPECT_TRUE(endsCurrentYearImport(composeAddress(QStringList(26), o)));  // "单元层"
}

TEST(CustomerWorkbook, HeatingFeeByTheBoxAndTheRoundingMode) {
  const SheetText sheet =
      sheetOf({{{'D', u"甲"_qs}, {'I', u"40.5"_qs}, {'J', u"22.8"_qs}, {'K', u"500.55"_qs}},
               {{'D', u"乙"_qs}, {'I', u"10"_qs}, {'J', u"22.85"_qs}},  // K empty
               {{'D', u"丙"_qs}}});                                      // nothing but the address
  struct Case { bool compute; const char* mode; const char *a, *b, *c; };
  // Typed fees come from K. By mode, 500.55 becomes 500, 501 or 500.55, and an empty K reads as
  // zero.
  for (const Case& c : {Case{true, "取整", "923", "228", "0"}, Case{true, "四舍五入", "923", "229", "0"},
                        Case{true, "角", "923.4", "228.5", "0"}, Case{false, "取整", "500", "0", "0"},
                        Case{false, "四舍五入", "501", "0", "0"}, Case{false, "角分", "500.55", "0", "0"}}) {
    SCOPED_TRACE(std::string(c.mode) + (c.compute ? " computed" : " typed"));
    AddressOptions o;
    o.computeHeatingFee = c.compute;
    const auto read = readCurrentYearRows(sheet, o, QString::fromUtf8(c.mode));
    ASSERT_EQ(read.rows.size(), 3);
    EXPECT_EQ(read.rows[0].heatingFee, m(c.a));
    EXPECT_EQ(read.rows[1].heatingFee, m(c.b));
    EXPECT_EQ(read.rows[2].heatingFee, m(c.c));
    EXPECT_EQ(read.rows[2].area, Money());
  }
}

TEST(CustomerWorkbook, RefusalsNameTheSheetRowAndGoOnReading) {
  // The default options take the address from D, so the second 甲 is a duplicate within the sheet.
  // Column Z is the property fee total, and column A is the name.
  const SheetText sheet = sheetOf({{{'D', u"甲"_qs}},
                                   {{'D', u"乙"_qs}, {'I', u"八十"_qs}},
                                   {{'D', u"甲"_qs}},
                                   {{'D', u"丙"_qs}, {'Z', u"1.23456"_qs}},
                                   {{'D', u"丁"_qs}},
                                   {{'D', u"戊"_qs}, {'A', QString(51, u'名')}}});  // wider than 客户姓名
  const auto read = readCurrentYearRows(sheet, AddressOptions{}, u"取整"_qs);
  ASSERT_EQ(read.refusals.size(), 4);
  EXPECT_EQ(read.refusals[0].sheetRow, 3);
  EXPECT_EQ(read.refusals[0].reason, u"第3行信息错误：供热面积“八十”不是有效的数字"_qs);
  EXPECT_EQ(read.refusals[1].reason, u"录入客户的数据在EXCEL文件的：第4行有重复，地址为甲在本年度已经有重复，入库失败"_qs);
  EXPECT_EQ(read.refusals[2].reason, u"第5行信息错误：物业费总额“1.23456”不是有效的数字"_qs);
  // An over-long name is quoted by its first ten characters followed by an ellipsis.
  EXPECT_EQ(read.refusals[3].reason, u"第7行信息错误：客户姓名“名名名名名名名名名名…”超过50个字"_qs);
  // Refused rows are skipped, not fatal: 甲 from sheet row 2 and 丁 from sheet row 6 remain.
  ASSERT_EQ(read.rows.size(), 2);
  EXPECT_EQ(read.rows[1].sheetRow, 6);
}

TEST(CustomerWorkbook, HistoryRowsNeedAFourDigitYearAndAreUniquePerYear) {
  // Uniqueness is per address and year, so 甲 is kept for both 2024 and 2025. The address-less row
  // at sheet row 8 ends reading, so 戊 after it is neither read nor refused.
  const SheetText sheet = sheetOf({{{'D', u"甲"_qs}, {'T', u"2024"_qs}, {'K', u"12.5"_qs}},
                                   {{'D', u"甲"_qs}, {'T', u"2025"_qs}},
                                   {{'D', u"甲"_qs}, {'T', u"2025"_qs}},
                                   {{'D', u"乙"_qs}},
                                   {{'D', u"丙"_qs}, {'T', u"25年"_qs}},
                                   {{'D', u"丁"_qs}, {'T', u"2025"_qs}, {'J', u"x"_qs}},
                                   {{'A', u"无地址"_qs}},
                                   {{'D', u"戊"_qs}, {'T', u"2025"_qs}}});
  const auto read = readHistoryRows(sheet);
  ASSERT_EQ(read.rows.size(), 2);
  // For history rows, itemAmount is read from column K.
  EXPECT_EQ(read.rows[0].itemAmount, m("12.5"));
  EXPECT_EQ(read.rows[1].year, u"2025"_qs);
  QStringList reasons;
  for (const RowRefusal& r : read.refusals) reasons.append(QString::number(r.sheetRow) + u' ' + r.reason);
  EXPECT_EQ(reasons, (QStringList{u"4 第4行：录入客户的地址：甲在本年度已经有重复，入库失败"_qs, u"5 第5行信息错误：年度为空"_qs,
                                  u"6 第6行信息错误：年度“25年”不是四位数字的年度"_qs,
                                  u"7 第7行信息错误：供热标准“x”不是有效的数字"_qs}));
}

}  // namespace
}  // namespace hc
