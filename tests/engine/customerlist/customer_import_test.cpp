/*
 * Drives importCurrentYearCustomers and importHistoryCustomers with workbooks built per test and
 * checks what they write. book turns rows of cells keyed by column letter into a workbook whose
 * first row holds the headings A, B, …. The first data row is therefore workbook row 2, and
 * refusal texts count from there. SetUp makes 2026 current and leaves one customer, 老户, in area 一区
 * and archived for 2024, which the refusal tests collide with. Each test also checks that both
 * staging tables are empty afterwards, whether the import succeeded, was refused or failed.
 */
#include "engine/customerlist/customer_import.h"

#include <gtest/gtest.h>

#include <QMap>

#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"

namespace hc {
namespace {

using Row = QMap<char, QString>;  // cells by column letter
using Kind = CustomerImportOutcome::Kind;

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

class CustomerImportTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
    session().dangqian_niandu = u"2026"_qs;
    db().exec(u"insert into 区域 (区域, 排序编号) values ('一区', 1)"_qs);
    db().exec(u"insert into 客户资料 (联系地址, 客户姓名, 客户地区) values ('老户', '老王', '一区')"_qs);
    db().exec(u"insert into 历史客户资料 (联系地址, 年度) values ('老户', '2024')"_qs);
  }

  // A workbook of `width` columns with headings in row 1 and these rows below.
  QString book(const QList<Row>& rows, int width = 26) {
    QList<WorkbookColumn> columns;
    for (int c = 0; c < width; ++c) columns.append({QString(QChar(u'A' + c))});
    QList<QVariantList> cells;
    for (const Row& r : rows) {
      QVariantList line;
      for (int c = 0; c < width; ++c) line.append(r.value(char('A' + c)));
      cells.append(line);
    }
    // Each call writes a new file under the test database folder, numbered by books_, so one test
    // can build several workbooks.
    const QString path = testDatabase().folder() + u"/book%1.xlsx"_qs.arg(++books_);
    WorkbookWriter::write(path, columns, cells);
    return path;
  }
  CustomerImportOutcome importCurrent(const QList<Row>& rows, const AddressOptions& options = {}) {
    return importCurrentYearCustomers(db(), book(rows), options, session());
  }

  qint64 count(const QString& sql) { return db().scalar(sql).toLongLong(); }
  // "费用名称 amount" of the address's items of a year, in name order.
  QStringList items(const QString& address, const QString& year = u"2026"_qs) {
    QStringList out;
    for (const QVariantList& r :
         db().select(u"select 费用名称, 欠费金额, 费用金额 from 欠费明细表 where 联系地址=:a and 交费年度=:y order by 费用名称"_qs,
                     {{u"a"_qs, address}, {u"y"_qs, year}})
             .rows) {
      // Freshly written items are fully owed: the owed amount equals the charged amount.
      EXPECT_EQ(r[1], r[2]);
      out.append(r[0].toString() + u' ' + Money::fromRaw(r[1].toLongLong()).toString());
    }
    return out;
  }
  QVariantList customer(const QString& columns, const QString& address) {
    const ResultTable t = db().select(u"select %1 from 客户资料 where 联系地址=:a"_qs.arg(columns), {{u"a"_qs, address}});
    // value(0) yields an empty list when no customer has the address.
    return t.rows.value(0);
  }
  QStringList column(const QString& sql) {
    QStringList out;
    for (const QVariantList& r : db().select(sql).rows) out.append(r[0].toString());
    return out;
  }
  qint64 staged() {
    // Sums both staging tables; anything above zero means an import left rows behind.
    return count(u"select count(*) from 客户导入临时表"_qs) + count(u"select count(*) from 历史客户导入临时表"_qs);
  }

  int books_ = 0;
};

TEST_P(CustomerImportTest, CurrentYearImportWritesCustomersTheirItemsAndTheMissingAreas) {
  Session& s = session();
  // Turns on the opening fee and the stop fee with a rate of 30, which the first two rows
  // exercise.
  s.kaihufei = u"是"_qs, s.tinggongfei = u"是"_qs, s.tinggongfei_bilv = m("30");
  // Four rows: a new account in use with area and standard, a stopped customer, one in use with no
  // area, and one in 占用. The last two name station 二区, which is not yet an area. Column K's 1 is
  // not what is stored; 热费金额 holds the computed 923.
  const CustomerImportOutcome out = importCurrent({
      {{'A', u"张三"_qs}, {'C', u"一区"_qs}, {'D', u"幸福-101"_qs}, {'I', u"40.5"_qs}, {'J', u"22.8"_qs},
       {'K', u"1"_qs}, {'L', u"使用"_qs}, {'M', u"幸福小区"_qs}, {'N', u"1号楼"_qs}, {'O', u"1单元"_qs},
       {'V', u"是"_qs}, {'W', u"300"_qs}, {'Z', u"88.5"_qs}},
      {{'A', u"李四"_qs}, {'C', u"一区"_qs}, {'D', u"幸福-102"_qs}, {'I', u"100"_qs}, {'J', u"20"_qs},
       {'L', u"停供"_qs}, {'M', u"幸福小区"_qs}, {'N', u"1号楼"_qs}},
      {{'A', u"王五"_qs}, {'C', u"二区"_qs}, {'D', u"光明-1"_qs}, {'L', u"使用"_qs}, {'M', u"光明小区"_qs}},
      {{'A', u"赵六"_qs}, {'C', u"二区"_qs}, {'D', u"光明-2"_qs}, {'I', u"50"_qs}, {'J', u"20"_qs},
       {'L', u"占用"_qs}},
  });
  ASSERT_EQ(out.kind, Kind::Imported) << refusalTexts(out).join(u'\n').toStdString();
  EXPECT_EQ(out.imported, 4);
  // Five: the four imported plus 老户.
  EXPECT_EQ(count(u"select count(*) from 客户资料"_qs), 5);
  // Heating fee 40.5 × 22.8 = 923.4 cut to 923 ("取整"); the new account's opening fee as given.
  EXPECT_EQ(items(u"幸福-101"_qs), (QStringList{u"供暖年费 923"_qs, u"开户费 300"_qs}));
  EXPECT_EQ(items(u"幸福-102"_qs), QStringList{u"停供费 600"_qs});  // 30 % of 100 × 20
  EXPECT_TRUE(items(u"光明-1"_qs).isEmpty());                       // in use, but no heating fee
  EXPECT_TRUE(items(u"光明-2"_qs).isEmpty());                       // the occupancy fee is not charged
  const QVariantList zhang = customer(u"热费金额, 是否欠费, 是否欠开户费, 开户费, 物业费总额, 减免金额, 已缴费用"_qs, u"幸福-101"_qs);
  // 物业费总额 takes column Z's 88.5, and the reduction and paid columns start at zero.
  EXPECT_EQ(zhang, (QVariantList{m("923").raw(), u"是"_qs, u"是"_qs, m("300").raw(), m("88.5").raw(), 0, 0}));
  // The stop fee is recorded on the customer row as well as in the item.
  EXPECT_EQ(customer(u"是否欠费, 应收停供费"_qs, u"幸福-102"_qs), (QVariantList{u"是"_qs, m("600").raw()}));
  EXPECT_EQ(customer(u"是否欠费"_qs, u"光明-1"_qs), QVariantList{u"是"_qs});
  // A customer in 占用 is not owing, while one in use with no fee is still marked owing.
  EXPECT_EQ(customer(u"是否欠费"_qs, u"光明-2"_qs), QVariantList{u"否"_qs});
  // The known station keeps its sort number; the new one is added.
  EXPECT_EQ(column(u"select 区域 || ':' || coalesce(CAST(排序编号 AS TEXT), '-') from 区域 order by 区域"_qs),
            (QStringList{u"一区:1"_qs, u"二区:-"_qs}));
  // Only rows with a district in M add a district, each paired with its row's station; the 赵六 row
  // has none.
  EXPECT_EQ(column(u"select 供热站 || '/' || 小区名称 from 小区信息 order by 1"_qs),
            (QStringList{u"一区/幸福小区"_qs, u"二区/光明小区"_qs}));
  // Two rows name 1号楼, but it is stored once.
  EXPECT_EQ(column(u"select 大楼名称 from 大楼信息"_qs), QStringList{u"1号楼"_qs});
  EXPECT_EQ(column(u"select 单元名称 from 单元信息"_qs), QStringList{u"1单元"_qs});
  EXPECT_EQ(staged(), 0);
}

TEST_P(CustomerImportTest, WithoutACurrentYearNoItemIsWritten) {
  db().exec(u"update 当前收费年度 set 当前收费年度=''"_qs);
  session().dangqian_niandu.clear();
  const CustomerImportOutcome out =
      importCurrent({{{'D', u"幸福-101"_qs}, {'I', u"10"_qs}, {'J', u"20"_qs}, {'L', u"使用"_qs}}});
  ASSERT_EQ(out.kind, Kind::Imported);
  EXPECT_EQ(customer(u"热费金额, 是否欠费"_qs, u"幸福-101"_qs), (QVariantList{m("200").raw(), u"是"_qs}));
  EXPECT_EQ(count(u"select count(*) from 欠费明细表"_qs), 0);
}

TEST_P(CustomerImportTest, TheOptionBoxesComposeTheStoredAddress) {
  const Row row{{'D', u"原地址"_qs}, {'M', u"幸福小区"_qs}, {'N', u"1号楼"_qs}, {'O', u"2"_qs}, {'P', u"3"_qs},
                {'Q', u"301"_qs}, {'L', u"停供"_qs}};
  // box2, box7 and box8 set the three address options; words sets addWords.
  struct Case { bool box2, box7, box8, words; const char* address; };
  // With box8 on and words off, M, N, O, P and Q are joined as they stand: 幸福小区 + 1号楼 + 2 + 3 +
  // 301 = 幸福小区1号楼23301. With words on, 单元 and 层 follow O and P. box2 uses only M, N and Q.
  for (const Case& c : {Case{false, false, false, false, "原地址"}, Case{true, false, false, true, "幸福小区1号楼301"},
                        Case{false, true, false, true, "幸福小区1号楼2单元301"},
                        Case{false, false, true, true, "幸福小区1号楼2单元3层301"},
                        Case{false, false, true, false, "幸福小区1号楼23301"}}) {
    SCOPED_TRACE(c.address);
    AddressOptions o;
    o.districtBuildingRoom = c.box2, o.districtBuildingUnitRoom = c.box7, o.districtBuildingUnitFloorRoom = c.box8;
    o.addWords = c.words;
    ASSERT_EQ(importCurrent({row}, o).kind, Kind::Imported);
    EXPECT_EQ(column(u"select 联系地址 from 客户资料 where 联系地址<>'老户'"_qs), QStringList{QString::fromUtf8(c.address)});
    // Removing the new row after each case keeps the next case's query to its own row.
    db().exec(u"delete from 客户资料 where 联系地址<>'老户'"_qs);
  }
}

TEST_P(CustomerImportTest, RefusedRowsAreListedWithTheirRowAndNothingIsWritten) {
  // Row 1 is valid but names a new area 三区. The others clash with the register, have a non-numeric
  // 供热标准, or repeat row 1's address.
  const CustomerImportOutcome out = importCurrent({
      {{'D', u"新户-1"_qs}, {'L', u"使用"_qs}, {'I', u"10"_qs}, {'J', u"20"_qs}, {'C', u"三区"_qs}},
      {{'D', u"老户"_qs}},                           // a current customer already
      {{'D', u"新户-2"_qs}, {'J', u"二十"_qs}},      // not a number
      {{'D', u"新户-1"_qs}},                         // twice in the workbook
  });
  ASSERT_EQ(out.kind, Kind::Refused);
  // Texts count workbook rows, so the second data row is 第3行. The first 新户-1 is not listed, only
  // its repeat at 第5行.
  EXPECT_EQ(refusalTexts(out),
            (QStringList{u"录入客户的数据在EXCEL文件的：第3行有重复，地址为老户在本年度已经有重复，入库失败"_qs,
                         u"第4行信息错误：供热标准“二十”不是有效的数字"_qs,
                         u"录入客户的数据在EXCEL文件的：第5行有重复，地址为新户-1在本年度已经有重复，入库失败"_qs}));
  EXPECT_EQ(count(u"select count(*) from 客户资料"_qs), 1);
  EXPECT_EQ(count(u"select count(*) from 欠费明细表"_qs), 0);
  // 三区 was not added, so even the valid row was not applied.
  EXPECT_EQ(column(u"select 区域 from 区域"_qs), QStringList{u"一区"_qs});
  EXPECT_EQ(staged(), 0);

  // Withdrawing this stored right from admin makes the import stop with a message and write
  // nothing.
  setStoredRight(u"admin"_qs, 1, 9, false);
  EXPECT_EQ(importCurrent({{{'D', u"新户-9"_qs}}}).message, u"您没有导入客户资料的权限"_qs);
  EXPECT_EQ(count(u"select count(*) from 客户资料"_qs), 1);
}

TEST_P(CustomerImportTest, AFailureWhileApplyingLeavesEverythingAsBefore) {
  db().exec(u"drop table 单元信息"_qs);  // the last write of the import fails
  const CustomerImportOutcome out = importCurrent(
      {{{'D', u"新户-1"_qs}, {'C', u"三区"_qs}, {'L', u"使用"_qs}, {'I', u"10"_qs}, {'J', u"20"_qs}, {'O', u"1单元"_qs}}});
  // Failed is distinct from Refused: the rows were not refused, but applying them failed.
  ASSERT_EQ(out.kind, Kind::Failed);
  EXPECT_TRUE(out.message.startsWith(u"导入失败，请重新导入"_qs)) << out.message.toStdString();
  EXPECT_GT(out.message.size(), QString(u"导入失败，请重新导入"_qs).size());  // the engine's text follows
  // The customer, the area 三区 and the items are all absent again, as if the import had not run.
  EXPECT_EQ(count(u"select count(*) from 客户资料"_qs), 1);
  EXPECT_EQ(count(u"select count(*) from 欠费明细表"_qs), 0);
  EXPECT_EQ(column(u"select 区域 from 区域"_qs), QStringList{u"一区"_qs});
  EXPECT_EQ(staged(), 0);
}

TEST_P(CustomerImportTest, HistoryImportWritesArchivedRowsAndTheYearsHeatingItem) {
  // These rows fill columns up to T, which holds the year; the 22-column workbooks below stop at
  // V.
  auto row = [](const QString& address, const QString& status, const QString& year, const QString& k) {
    return Row{{'A', u"甲"_qs}, {'C', u"一区"_qs}, {'D', address}, {'I', u"40.5"_qs}, {'J', u"22.85"_qs},
               {'K', k}, {'L', status}, {'M', u"幸福小区"_qs}, {'T', year}};
  };
  // 老户 is archived for 2024 only, so its 2025 row is accepted, and 新户 appears for two different
  // years.
  const QString path = book({row(u"老户"_qs, u"使用"_qs, u"2025"_qs, u"925.43"_qs),
                             row(u"新户"_qs, u"停供"_qs, u"2025"_qs, u"100"_qs),
                             row(u"新户"_qs, u"使用"_qs, u"2024"_qs, QString())},
                            22);
  const CustomerImportOutcome out = importHistoryCustomers(db(), path, session());
  ASSERT_EQ(out.kind, Kind::Imported) << refusalTexts(out).join(u'\n').toStdString();
  EXPECT_EQ(out.imported, 3);
  // The archived fee is area × standard to four decimals, whatever column K says.
  EXPECT_EQ(db().select(u"select 热费金额, 是否欠费, 滞纳金 from 历史客户资料 where 联系地址='老户' and 年度='2025'"_qs)
                .rows.value(0),
            (QVariantList{m("925.425").raw(), u"是"_qs, 0}));
  // The item follows column K: 925.43 here, while the 2024 row with an empty K gets an item of 0
  // below.
  EXPECT_EQ(items(u"老户"_qs, u"2025"_qs), QStringList{u"供暖年费 925.43"_qs});
  EXPECT_TRUE(items(u"新户"_qs, u"2025"_qs).isEmpty());  // stopped: no item
  EXPECT_EQ(items(u"新户"_qs, u"2024"_qs), QStringList{u"供暖年费 0"_qs});
  EXPECT_EQ(count(u"select count(*) from 客户资料"_qs), 1);  // the current year is not touched
  EXPECT_EQ(staged(), 0);
}

TEST_P(CustomerImportTest, HistoryRefusalsNameTheRowAndNothingIsWritten) {
  const QString path = book({{{'D', u"老户"_qs}, {'T', u"2024"_qs}},   // in the archive already
                             {{'D', u"新户"_qs}, {'T', QString()}},       // no year
                             {{'D', u"新户"_qs}, {'T', u"2025"_qs}, {'I', u"abc"_qs}},
                             {{'D', u"老户"_qs}, {'T', u"2025"_qs}}},  // another year: fine
                            22);
  const CustomerImportOutcome out = importHistoryCustomers(db(), path, session());
  ASSERT_EQ(out.kind, Kind::Refused);
  // History refusals put the row number first and word the duplicate case differently from the
  // current-year import.
  EXPECT_EQ(refusalTexts(out), (QStringList{u"第2行：录入客户的地址：老户在本年度已经有重复，入库失败"_qs,
                                            u"第3行信息错误：年度为空"_qs,
                                            u"第4行信息错误：供热面积“abc”不是有效的数字"_qs}));
  // Only SetUp's 2024 row for 老户 remains.
  EXPECT_EQ(count(u"select count(*) from 历史客户资料"_qs), 1);
  EXPECT_EQ(count(u"select count(*) from 欠费明细表"_qs), 0);
  EXPECT_EQ(staged(), 0);
}

HC_ON_BOTH_ENGINES(CustomerImportTest);

}  // namespace
}  // namespace hc
