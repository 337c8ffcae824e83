/*
 * Tests the arrears import window and the card import window, which reads into a separate scratch
 * database. pickWorkbook turns rows of text into workbook cells and scripts the file dialog;
 * column collects one grid column as strings. The arrears test shows that a trailing 年 is stripped
 * from the year, that a two-digit year and an unknown address are refused in separate panels, and
 * that nothing is written until both are gone. The card test shows that the window starts empty
 * even when old staged rows exist, that it refuses overpayment and unknown cards, and that it
 * applies only once per opening.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPushButton>

#include "engine/core/schema_install.h"
#include "engine/core/session.h"
#include "gui/imports/qianfei_daoru.h"
#include "gui/imports/qinglan_huiyan_daoru.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_writer.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// Finds a named descendant; a missing one records a failure naming it and returns null.
template <typename T>
T* child(QWidget* parent, const char* name) {
  T* c = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}
void click(QWidget* parent, const char* button) { child<QPushButton>(parent, button)->click(); }

class ImportWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    setDatabaseYear(session().dangqian_niandu);
  }
  // Writes a workbook of text cells under `headings` and has the next file dialog pick it.
  void pickWorkbook(const QStringList& headings, const QList<QStringList>& rows) {
    // Each call overwrites the same file, so a second workbook replaces the first.
    const QString path = testDatabase().folder() + u"/导入.xlsx"_qs;
    QList<WorkbookColumn> columns;
    for (const QString& h : headings) columns.append({h});
    QList<QVariantList> cells;
    for (const QStringList& r : rows) {
      QVariantList line;
      for (const QString& c : r) line.append(c);
      cells.append(line);
    }
    WorkbookWriter::write(path, columns, cells);
    prompt_.answerFile(path);
  }
  // Reads the named column of every row, top to bottom.
  QStringList column(DataGrid* grid, const QString& name) {
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r) out.append(grid->value(r, name).toString());
    return out;
  }
  qint64 scalar(const QString& sql) { return db().scalar(sql).toLongLong(); }

  ScriptedPrompt prompt_;
};

TEST_P(ImportWindowsTest, TheArrearsImportListsRefusedRowsAndAddsTheItemsOnceCleared) {
  // The customer starts as not owing (否), so the successful import must switch the flag.
  db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费) values ('甲','张三','否')"_qs);
  const QStringList headings{u"客户姓名"_qs, u"欠费金额"_qs, u"欠费年度"_qs, u"客户地区"_qs, u"欠费备注"_qs,
                             u"费用名称"_qs, u"操作员"_qs,   u"联系地址"_qs, u"小区名称"_qs, u"大楼名称"_qs,
                             u"客户类型"_qs, u"收费标准"_qs, u"面积"_qs};
  // The rows differ only in address and year; every other cell, such as the 300 of 物业费, is fixed.
  auto line = [](const QString& address, const QString& year) {
    return QStringList{u"张三"_qs, u"300"_qs, year, u"城东"_qs, u""_qs, u"物业费"_qs, u"王"_qs, address,
                       u"幸福小区"_qs, u"1号楼"_qs, u"居民"_qs, u"1.5"_qs, u"80"_qs};
  };
  TFqianfei_daoru window(db());
  window.show();
  EXPECT_EQ(window.windowTitle(), u"欠费信息导入"_qs);
  auto* staged = child<DataGrid>(&window, "DBGridEh1");
  auto* addressBox = child<QGroupBox>(&window, "GroupBox2");
  auto* otherBox = child<QGroupBox>(&window, "GroupBox3");

  // Three rows: a year with the 年 suffix, an unknown address, and a two-digit year.
  pickWorkbook(headings, {line(u"甲"_qs, u"2025年"_qs), line(u"乙"_qs, u"2025"_qs), line(u"甲"_qs, u"25年"_qs)});
  click(&window, "Button1");
  EXPECT_TRUE(prompt_.lastText().startsWith(u"导入完毕，遇到联系地址为空的记录已经停止"_qs));
  // Reading strips the 年 suffix: "2025年" becomes 2025 and "25年" becomes 25, which the check
  // refuses later.
  EXPECT_EQ(column(staged, u"欠费年度"_qs), (QStringList{u"2025"_qs, u"2025"_qs, u"25"_qs}));

  prompt_.clear();
  click(&window, "Button2");
  // One warning names the address problem, although both refusal panels open.
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"以下数据的联系地址不存在"_qs});
  EXPECT_TRUE(addressBox->isVisible());
  EXPECT_EQ(column(child<DataGrid>(&window, "DBGridEh2"), u"联系地址"_qs), QStringList{u"乙"_qs});
  EXPECT_TRUE(otherBox->isVisible());
  EXPECT_EQ(column(child<DataGrid>(&window, "DBGridEh3"), u"错误原因"_qs),
            QStringList{u"欠费年度“25”不是四位数的年份"_qs});
  // No item is written while any row is refused.
  EXPECT_EQ(scalar(u"select count(*) from 欠费明细表"_qs), 0);

  prompt_.clear();
  click(&window, "Button3");
  EXPECT_EQ(prompt_.texts(), QStringList{u"清空完毕"_qs});
  EXPECT_EQ(staged->rowCount(), 0);
  EXPECT_FALSE(addressBox->isVisible());
  EXPECT_FALSE(otherBox->isVisible());

  pickWorkbook(headings, {line(u"甲"_qs, u"2025年"_qs)});
  click(&window, "Button1");
  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Information), QStringList{u"导入完毕，生成1条欠费记录"_qs});
  EXPECT_EQ(column(staged, u"已生成"_qs), QStringList{u"1"_qs});
  // 300 of 物业费 stored at ten thousand per unit gives 3000000.
  EXPECT_EQ(scalar(u"select 物业费总额 from 客户资料"_qs), 3000000);
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料"_qs).toString(), u"是"_qs);
}

TEST_P(ImportWindowsTest, TheCardImportStartsEmptyListsRefusedRowsAndAppliesOncePerOpening) {
  // The card import window takes a second database, a file of its own in the test folder next to
  // the main one.
  ConnectionSettings settings;
  settings.file = testDatabase().folder() + u"/temp.db"_qs;
  auto scratch = Database::open(settings);
  installScratchSchema(*scratch, u"9"_qs);
  // A row already staged before the window opens; the empty grid below shows that the window does
  // not list it.
  scratch->exec(u"insert into 青澜汇岩热力导入数据临时表 (用户编码,实收金额,excel编号,操作人,已生成) values ('旧',1,2,'admin',0)"_qs);
  // Card K1 belongs to 甲, who owes 1000 (10000000) on the 2025 heating item.
  db().exec(u"insert into 客户资料 (联系地址,客户姓名,手工编码,是否欠费,已缴费用,热费金额) values ('甲','张三','K1','是',0,10000000)"_qs);
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values ('甲','2025','供暖年费',10000000,10000000)"_qs);
  const QStringList headings{u"用户编码"_qs, u"用户名称"_qs, u"联系地址"_qs, u"收费面积"_qs, u"单价"_qs,     u"应收金额"_qs,
                             u"协议增加"_qs, u"计量退减"_qs, u"减免金额"_qs, u"实收金额"_qs, u"发票号码"_qs, u"发票张数"_qs};
  auto line = [](const QString& card, const QString& received) {
    return QStringList{card,     u"张三"_qs, u"甲"_qs, u"80"_qs,  u"12.5"_qs, u"1000"_qs,
                       u""_qs,   u""_qs,     u""_qs,   received,  u"F1"_qs,   u"1"_qs};
  };

  TFqinglan_huiyan_daoru window(db(), *scratch);
  window.show();
  auto* rows = child<DataGrid>(&window, "DBGridEh1");
  auto* refusedBox = child<QGroupBox>(&window, "GroupBox3");
  auto* apply = child<QPushButton>(&window, "Button2");
  EXPECT_EQ(rows->rowCount(), 0);

  // 1000.01 exceeds the 1000 due on K1, and K7 matches no customer, so both rows are refused.
  pickWorkbook(headings, {line(u"K1"_qs, u"1000.01"_qs), line(u"K7"_qs, u"5"_qs)});
  click(&window, "Button1");
  EXPECT_EQ(rows->rowCount(), 2);
  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"以下数据不能生成收费记录，没有生成任何数据"_qs});
  EXPECT_TRUE(refusedBox->isVisible());
  EXPECT_EQ(column(child<DataGrid>(&window, "DBGridEh2"), u"错误原因"_qs),
            (QStringList{u"实收金额超过应交金额"_qs, u"用户编码没有对应的客户"_qs}));
  // A refused apply leaves the button enabled, so the cleared rows can still be applied in the
  // same opening.
  EXPECT_TRUE(apply->isEnabled());
  EXPECT_EQ(scalar(u"select count(*) from 交费明细表"_qs), 0);

  click(&window, "Button3");
  EXPECT_EQ(rows->rowCount(), 0);
  EXPECT_FALSE(refusedBox->isVisible());
  pickWorkbook(headings, {line(u"K1"_qs, u"1000"_qs)});
  click(&window, "Button1");
  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Information), QStringList{u"导入完毕，生成1条收费记录"_qs});
  // After one successful apply the button is disabled for the rest of this opening.
  EXPECT_FALSE(apply->isEnabled());
  // Paying the full 1000 removes the arrears item and marks the customer as not owing.
  EXPECT_EQ(scalar(u"select count(*) from 欠费明细表"_qs), 0);
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料"_qs).toString(), u"否"_qs);
}

// Instantiates the parameterised fixture for the parameters the macro supplies.
HC_ON_BOTH_ENGINES(ImportWindowsTest);

}  // namespace
}  // namespace hc::test
