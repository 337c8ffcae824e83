/*
 * Tests the customer-list queries on a small company fixture. newAccounts lists customers marked
 * 新开户 in the current year or an archived year, within an optional inclusive day range. areaChanges
 * filters 面积变更记录 by year, day range and exact name, and dayRangeRefusal checks a range.
 * writeQueryWorkbook exports chosen columns. Names and years holding a quote, % or _ check that
 * such characters neither break a query nor widen what it matches.
 */
#include "engine/customerlist/account_queries.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

// Returns one column as text, row by row; name is expected to be a column of t.
QStringList column(const ResultTable& t, const QString& name) {
  QStringList out;
  const int at = t.columnIndex(name);
  for (const QVariantList& row : t.rows) out.append(row.at(at).toString());
  return out;
}

class AccountQueriesTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    // New this year: 张三 on the first day of November, O'Neil on the last, 陈一 after;
    // 李四 opened in November too but is not marked new.
    open(u"客户资料"_qs, u"张三"_qs, u"2026-11-01"_qs);
    open(u"客户资料"_qs, u"O'Neil"_qs, u"2026-11-30"_qs);
    open(u"客户资料"_qs, u"陈一"_qs, u"2026-12-01"_qs);
    // This customer gets a November opening day but 新开户='否', so it must not appear among the new
    // accounts.
    db().exec(u"update 客户资料 set 开户日期='2026-11-15', 新开户='否' where 客户姓名='李四'"_qs);
    // An archived customer, marked new in the archived year's table.
    open(u"历史客户资料"_qs, u"百分%之(旧)"_qs, u"2025-10-10"_qs);
    change(u"张三"_qs, u"2026"_qs, u"2026-11-02"_qs, 800000, 850000);
    change(u"百分%之"_qs, u"2026"_qs, u"2026-11-30"_qs, 1100000, 1000000);
    change(u"百分_之"_qs, u"2026"_qs, u"2026-11-03"_qs, 10000, 20000);
    change(u"张三"_qs, u"2025"_qs, u"2025-11-02"_qs, 700000, 800000);
  }
  void open(const QString& table, const QString& name, const QString& day) {
    // 1234567 is the raw stored amount; read as Money it is 123.4567, as the export test shows.
    db().exec(u"update "_qs + table + u" set 新开户='是', 开户日期=:d, 开户费=1234567 where 客户姓名=:n"_qs,
              {{u"d"_qs, day}, {u"n"_qs, name}});
  }
  void change(const QString& name, const QString& year, const QString& day, qint64 before, qint64 after) {
    // 变更面积 is after minus before: 800000 to 850000 raw gives +50000, which is an area of +5.
    db().exec(u"insert into 面积变更记录 (姓名, 联系地址, 变更前面积, 变更后面积, 变更面积, 变更年度, 变更日期, 备注) "
              "values (:n, :a, :b, :c, :m, :y, :d, '')"_qs,
              {{u"n"_qs, name}, {u"a"_qs, name + u"的地址"_qs}, {u"b"_qs, before}, {u"c"_qs, after},
               {u"m"_qs, after - before}, {u"y"_qs, year}, {u"d"_qs, day}});
  }
};

TEST_P(AccountQueriesTest, NewAccountsOfTheCurrentYearInAndOutOfTheDayRange) {
  const ResultTable all = newAccounts(db(), {});
  QStringList names = column(all, u"客户姓名"_qs);
  names.sort();
  EXPECT_EQ(names, (QStringList{u"O'Neil"_qs, u"张三"_qs, u"陈一"_qs}));
  // Three new accounts at 123.4567 each total 370.3701.
  EXPECT_EQ(columnTotal(all, u"开户费"_qs), Money::fromText(u"370.3701"));
  EXPECT_EQ(columnTotal(all, u"供热面积"_qs), Money::fromText(u"300"));

  // The filter holds the year first (nullopt for the current year) and the day range second.
  const ResultTable november = newAccounts(db(), {std::nullopt, DayRange{QDate(2026, 11, 1), QDate(2026, 11, 30)}});
  // Both ends included; ordered by the household's place (1号楼 before 2号楼).
  EXPECT_EQ(column(november, u"客户姓名"_qs), (QStringList{u"张三"_qs, u"O'Neil"_qs}));
  // A range one day inside each end drops both month-end customers.
  EXPECT_EQ(newAccounts(db(), {std::nullopt, DayRange{QDate(2026, 11, 2), QDate(2026, 11, 29)}}).rowCount(), 0);
}

TEST_P(AccountQueriesTest, NewAccountsOfAnArchivedYear) {
  const ResultTable y2025 = newAccounts(db(), {u"2025"_qs, std::nullopt});
  // The archived row reports its year in 年度.
  EXPECT_EQ(column(y2025, u"客户姓名"_qs), QStringList{u"百分%之(旧)"_qs});
  EXPECT_EQ(column(y2025, u"年度"_qs), QStringList{u"2025"_qs});
  // An empty year matches nothing; it does not mean the current year.
  EXPECT_EQ(newAccounts(db(), {u""_qs, std::nullopt}).rowCount(), 0);
  // A year holding a quote is taken as one literal value and matches nothing.
  EXPECT_EQ(newAccounts(db(), {u"2025' or '1'='1"_qs, std::nullopt}).rowCount(), 0);
  EXPECT_EQ(archivedYears(db(), u"2026"_qs), QStringList{u"2025"_qs});
}

TEST_P(AccountQueriesTest, AreaChangesByYearDaysAndExactName) {
  struct Case {
    AreaChangeFilter filter;
    QStringList names;
  };
  // Filter fields are year, day range and name; each expected list is compared in order, so row
  // order is checked as well.
  const QList<Case> cases{
      {{}, {u"张三"_qs, u"张三"_qs, u"百分_之"_qs, u"百分%之"_qs}},
      {{u"2025"_qs, std::nullopt, std::nullopt}, {u"张三"_qs}},
      {{std::nullopt, DayRange{QDate(2026, 11, 3), QDate(2026, 11, 30)}, std::nullopt}, {u"百分_之"_qs, u"百分%之"_qs}},
      {{u"2026"_qs, std::nullopt, u"张三"_qs}, {u"张三"_qs}},
      {{std::nullopt, std::nullopt, u"百分%之"_qs}, {u"百分%之"_qs}},  // % and _ match only themselves
      {{std::nullopt, std::nullopt, u"百分_之"_qs}, {u"百分_之"_qs}},
      {{std::nullopt, std::nullopt, u"张"_qs}, {}},                     // exact, not a part
      {{std::nullopt, std::nullopt, u"张三' or '1'='1"_qs}, {}},
  };
  for (const Case& c : cases) {
    const ResultTable t = areaChanges(db(), c.filter);
    EXPECT_EQ(column(t, u"姓名"_qs), c.names) << c.names.join(u',').toStdString();
  }
  const ResultTable y2026 = areaChanges(db(), {u"2026"_qs, std::nullopt, std::nullopt});
  EXPECT_EQ(columnTotal(y2026, u"变更面积"_qs), Money::fromText(u"-4"));  // +5 -10 +1
}

TEST(DayRangeCheck, EndBeforeStartAndMissingDatesAreRefused) {
  // A refusal is returned as its message text; an equal start and end is allowed, while a missing
  // date is refused.
  EXPECT_EQ(dayRangeRefusal({QDate(2026, 11, 2), QDate(2026, 11, 1)}), u"结束日期不能早于开始日期"_qs);
  EXPECT_TRUE(dayRangeRefusal({QDate(), QDate(2026, 11, 1)}).has_value());
  EXPECT_FALSE(dayRangeRefusal({QDate(2026, 11, 1), QDate(2026, 11, 1)}).has_value());
}

TEST_P(AccountQueriesTest, ExportWritesTheChosenColumnsWithAmountsAsNumbers) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"q.xlsx"_qs);
  // 不存在 names no column of the result and is left out of the sheet.
  writeQueryWorkbook(path, newAccounts(db(), {}), {u"客户姓名"_qs, u"开户费"_qs, u"不存在"_qs}, u"客户资料"_qs);
  const SheetText sheet = WorkbookReader::readSheet(path);
  // One header row plus the three new accounts.
  ASSERT_EQ(sheet.rowCount(), 4);
  EXPECT_EQ(sheet.row(0), (QStringList{u"客户姓名"_qs, u"开户费"_qs}));
  // The raw 1234567 is written as the number 123.4567.
  EXPECT_EQ(sheet.cell(1, 1), u"123.4567"_qs);
}

HC_ON_BOTH_ENGINES(AccountQueriesTest);

}  // namespace
}  // namespace hc
