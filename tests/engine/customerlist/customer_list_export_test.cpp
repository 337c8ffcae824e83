/*
 * Writes customer-list results to workbooks and reads them back with WorkbookReader. SetUp gives
 * 张三 a card number and telephone with leading zeros, plus an opening date. The first test checks
 * these come back as text while area, fee and standard come back as plain numbers. The second test
 * covers the summary layout, a cancelled history export and the history export's file name.
 */
#include "engine/customerlist/customer_list_export.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/customerlist/customer_search.h"
#include "engine/customerlist/region_summary.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"

namespace hc {
namespace {

class CustomerListExportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    db().exec(u"update 客户资料 set 手工编码='007', 联系电话='0451', 开户日期='2020-01-02' where 客户姓名='张三'"_qs);
  }
  QString path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_P(CustomerListExportTest, CurrentRowsReadBackWithTextAsTextAndMoneyAsNumbers) {
  CustomerListFilter f;
  f.district = u"幸福小区"_qs;
  f.building = u"1号楼"_qs;
  const ResultTable rows = searchCurrentCustomers(db(), f, u"总部"_qs);
  ASSERT_TRUE(writeCustomerListWorkbook(path(u"a.xlsx"_qs), rows, CustomerListExport::Current));
  const SheetText sheet = WorkbookReader::readSheet(path(u"a.xlsx"_qs));
  // One heading row plus one row per search result.
  ASSERT_EQ(sheet.rowCount(), 1 + rows.rowCount());
  EXPECT_EQ(sheet.row(0), customerListColumns());
  auto cell = [&](int row, const QString& column) { return sheet.cell(row, int(customerListColumns().indexOf(column))); };
  EXPECT_EQ(cell(1, u"客户姓名"_qs), u"张三"_qs);
  EXPECT_EQ(cell(1, u"手工编码"_qs), u"007"_qs);
  EXPECT_EQ(cell(1, u"联系电话"_qs), u"0451"_qs);
  EXPECT_EQ(cell(1, u"身份证号"_qs), u"23010001"_qs);
  EXPECT_EQ(cell(1, u"开户日期"_qs), u"2020-01-02"_qs);
  // Money and area read back without trailing decimals, e.g. 80 rather than 80.00, so they were
  // written as numbers.
  EXPECT_EQ(cell(1, u"供热面积"_qs), u"80"_qs);
  EXPECT_EQ(cell(1, u"热费金额"_qs), u"2000"_qs);
  EXPECT_EQ(cell(1, u"供热标准"_qs), u"25"_qs);
}

TEST_P(CustomerListExportTest, SummaryHeadingAndCancelLeavesNoFile) {
  const ResultTable summary = regionSummary(db(), u"2026"_qs, u"2026"_qs);
  ASSERT_TRUE(writeCustomerListWorkbook(path(u"s.xlsx"_qs), summary, CustomerListExport::Summary));
  const SheetText sheet = WorkbookReader::readSheet(path(u"s.xlsx"_qs));
  EXPECT_EQ(sheet.row(0).last(), u"已收总金额"_qs);
  EXPECT_EQ(sheet.cell(1, 1), u"12"_qs);

  const ResultTable history = searchHistoryCustomers(db(), {});
  int calls = 0;
  EXPECT_FALSE(writeCustomerListWorkbook(path(u"h.xlsx"_qs), history, CustomerListExport::History,
                                         [&](qint64, qint64) { return ++calls < 1; }));
  // A cancelled export leaves no partial file.
  EXPECT_FALSE(QFile::exists(path(u"h.xlsx"_qs)));
  EXPECT_EQ(customerListExportName(CustomerListExport::History), u"历史年度客户资料.xlsx"_qs);
}

HC_ON_BOTH_ENGINES(CustomerListExportTest);

}  // namespace
}  // namespace hc
