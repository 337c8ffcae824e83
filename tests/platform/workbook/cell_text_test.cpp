/*
 * Table-driven tests of the cell text helpers. They cover how a double is shown in general form,
 * how a number format id and code are classed as date, time or number, and how a serial date
 * becomes text. They also cover how cell text is trimmed and how column letters map to a
 * zero-based index. Each row pairs an input with its exact expected text, and the input is printed
 * on failure.
 */
#include "platform/workbook/cell_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/workbook/column_letters.h"

namespace hc {
namespace {

// Values are rounded to 15 significant digits and never written with an exponent. 1/3 gives
// fifteen 3s, 123456789012345678 keeps 15 digits and pads with zeros, and 1.5E-20 is written out
// in full.
TEST(GeneralNumberText, ShowsPlainDigitsRoundedToFifteen) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {1E-3, "0.001"},
      {1E-5, "0.00001"},
      {123456789012.0, "123456789012"},
      {22.800000000000001, "22.8"},
      {35.123456789000002, "35.123456789"},
      {100000.0001, "100000.0001"},
      {-3.25, "-3.25"},
      {1999, "1999"},
      {-0.0, "0"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.9999999999999999, "1"},  // the carry runs through every digit
      {1E15, "1000000000000000"},
      {123456789012345678.0, "123456789012346000"},
      {1.5E-20, "0.000000000000000000015"},
  };
  for (const auto& c : cases) EXPECT_EQ(generalNumberText(c.value).toStdString(), c.text) << c.text;
}

// With an empty code, the built-in id decides: 14, 22, 31 and 57 are dates, 20 and 45 are times,
// and 0, 2 and 49 are numbers. A custom code is classed by its letters outside quotes and escapes,
// and a code given with a built-in id overrides the id.
TEST(NumberFormatKind, DatesAreFoundByIdOrByTheLettersOfTheCode) {
  using K = NumberFormatKind;
  const struct {
    int id;
    const char16_t* code;
    K kind;
  } cases[] = {
      {0, u"", K::Number},
      {2, u"", K::Number},
      {14, u"", K::Date},
      {22, u"", K::Date},
      {20, u"", K::Time},
      {45, u"", K::Time},
      {31, u"", K::Date},
      {57, u"", K::Date},
      {49, u"", K::Number},
      {164, u"General", K::Number},
      {165, u"yyyy\\-mm\\-dd", K::Date},
      {166, u"yyyy\\年m\\月d\\日", K::Date},
      {167, u"yyyy/m/d", K::Date},
      {168, u"[$-804]yyyy\"年\"m\"月\"", K::Date},
      {169, u"yyyy-mm-dd hh:mm:ss", K::Date},
      {170, u"h:mm AM/PM", K::Time},
      {171, u"mm:ss", K::Time},
      {172, u"[h]:mm", K::Time},
      {173, u"0.00", K::Number},
      {174, u"#,##0_);[Red](#,##0)", K::Number},
      {175, u"0.00E+00", K::Number},
      {176, u"0 \"days\"", K::Number},  // quoted letters are text
      {177, u"0\\d", K::Number},        // so are escaped ones
      {178, u"_-* #,##0_-;-* #,##0_-", K::Number},
      {179, u"@", K::Number},
      {14, u"0.00", K::Number},  // a code given for a built-in id wins
  };
  for (const auto& c : cases) {
    const QString code = QString::fromUtf16(c.code);
    EXPECT_EQ(classifyNumberFormat(c.id, code), c.kind) << c.id << " " << code.toStdString();
  }
}

// In the 1900 system, serial 59 is 1900-02-28 and 61 is 1900-03-01, so no serial gives a 29th.
// 44149 in the 1904 system is the same day as 45611 in the 1900 one, 1462 days apart. A fraction
// is the time of day: .25 gives 06:00:00.
TEST(SerialDateText, ShowsDatesAndTimesOfDay) {
  using K = NumberFormatKind;
  const struct {
    double serial;
    K kind;
    bool date1904;
    const char* text;
  } cases[] = {
      {45611, K::Date, false, "2024-11-15"},
      {45611.5, K::Date, false, "2024-11-15 12:00:00"},
      {45611.999999999, K::Date, false, "2024-11-16"},  // rounds to the next midnight
      {45611.25, K::Time, false, "2024-11-15 06:00:00"},
      {0.75, K::Time, false, "18:00:00"},
      {1, K::Date, false, "1900-01-01"},
      {59, K::Date, false, "1900-02-28"},
      {61, K::Date, false, "1900-03-01"},
      {0, K::Date, true, "1904-01-01"},
      {44149, K::Date, true, "2024-11-15"},
      {-1, K::Date, false, "-1"},  // no date: the plain number
      {45611.5, K::Number, false, "45611.5"},
  };
  // A negative serial, or the Number kind, falls back to the plain number text.
  for (const auto& c : cases)
    EXPECT_EQ(serialDateText(c.serial, c.kind, c.date1904).toStdString(), c.text) << c.serial;
}

TEST(TrimCellText, DropsBlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(trimCellText(u"  窗口代收 ").toStdString(), "窗口代收");
  // Tabs, C0 controls, DEL, CR/LF, U+3000 and U+00A0 are all trimmed, but a space inside the text
  // is kept.
  EXPECT_EQ(trimCellText(u"\t\x01\u3000张 三\r\n\x7f").toStdString(), "张 三");
  EXPECT_EQ(trimCellText(u" \u00a0 ").toStdString(), "");
}

TEST(ColumnLetters, GiveTheirIndex) {
  const struct {
    const char16_t* letters;
    int index;
  } cases[] = {{u"A", 0}, {u"I", 8}, {u"Z", 25}, {u"AA", 26}, {u"AZ", 51}, {u"XFD", 16383}};
  for (const auto& c : cases) EXPECT_EQ(columnIndexFromLetters(QStringView(c.letters)), c.index);
  // Letters are matched without regard to case. XFD (16383) is the last column, so XFE, four
  // letters, a digit or a non-Latin character each give -1.
  EXPECT_EQ(columnIndexFromLetters(u"i"), 8);
  for (const char16_t* bad : {u"", u"XFE", u"AAAA", u"A1", u"甲"})
    EXPECT_EQ(columnIndexFromLetters(QStringView(bad)), -1);
}

}  // namespace
}  // namespace hc
