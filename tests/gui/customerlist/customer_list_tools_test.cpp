/*
 * Covers the customer list window's batch delete while no year is current, and its workbook import
 * while 2026 is current. CustomerListBatchTest empties the year and provides the open(), child(),
 * names() and select() helpers. CustomerListImportTest derives from it, sets 2026 back in both the
 * table and the session after the base SetUp, and builds import workbooks with book(). Each
 * scenario answers prompts in advance through ScriptedPrompt, then checks the grid, the database
 * tables and the texts shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_writer.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// The customer list between two years, when the batch tools are offered.
class CustomerListBatchTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops when the base fixture skipped or failed, before any data is written.
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    // The stored year and the session copy are emptied together, so the window opens in its
    // between-years state.
    db().exec(u"update 当前收费年度 set 当前收费年度=''"_qs);
    session().dangqian_niandu.clear();
  }
  void TearDown() override {
    window_.reset();
    SchemaTest::TearDown();
  }
  Tkehu_list& open() {
    window_ = std::make_unique<Tkehu_list>(db());
    window_->show();
    return *window_;
  }
  template <typename T>
  T* child(const char* name) {
    T* c = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  DataGrid* grid() { return child<DataGrid>("DBGrid1"); }
  QStringList names() {
    QStringList out;
    for (int row = 0; row < grid()->rowCount(); ++row) out.append(grid()->value(row, u"客户姓名"_qs).toString());
    return out;
  }
  // Selects the rows of these customers in the grid, as the clerk's ctrl-clicks do.
  void select(const QStringList& customerNames) {
    QTableView* view = grid()->view();
    view->clearSelection();
    for (int row = 0; row < grid()->rowCount(); ++row)
      if (customerNames.contains(grid()->value(row, u"客户姓名"_qs).toString()))
        view->selectionModel()->select(view->model()->index(row, 1),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }

  ScriptedPrompt prompt_;
  std::unique_ptr<Tkehu_list> window_;
};

TEST_P(CustomerListBatchTest, BatchDeleteRemovesTheSelectedRowsAfterTheConfirmation) {
  Tkehu_list& w = open();
  EXPECT_EQ(w.windowTitle(), u"客户资料-当前无年度，请整理后创建新年度做为新年度的客户资料"_qs);
  for (const char* tool : {"Button24", "Button25", "Button7"})
    EXPECT_TRUE(child<QPushButton>(tool)->isVisible()) << tool;
  child<QPushButton>("Button5")->click();
  ASSERT_EQ(grid()->rowCount(), 13);

  select({u"O'Neil"_qs, u"张三"_qs});
  prompt_.answerConfirm(false);  // cancel: nothing goes
  child<QPushButton>("Button24")->click();
  // With the confirmation refused, all 13 rows stay.
  EXPECT_EQ(grid()->rowCount(), 13);

  select({u"O'Neil"_qs, u"张三"_qs});
  child<QPushButton>("Button24")->click();
  EXPECT_EQ(prompt_.texts(Kind::Confirm).last(),
            u"如果删除该客户，该客户对应的所有信息将全部丢失，确实删除该客户吗？"_qs);
  // 13 - 2 = 11 rows remain. One log row per deleted customer gives a count of 2.
  EXPECT_EQ(grid()->rowCount(), 11);
  EXPECT_FALSE(names().contains(u"O'Neil"_qs));
  EXPECT_FALSE(names().contains(u"张三"_qs));
  EXPECT_EQ(db().scalar(u"select count(*) from 客户资料"_qs).toLongLong(), 11);
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='成批删除客户资料'"_qs).toLongLong(), 2);

  // Without the batch-delete right the clear-all button is off.
  session().right1 = u"11111111110"_qs;
  // Hiding and showing makes the window read right1 again, so the buttons turn off.
  w.hide();
  w.show();
  EXPECT_FALSE(child<QPushButton>("Button7")->isEnabled());
  EXPECT_FALSE(child<QPushButton>("Button24")->isEnabled());
}

HC_ON_BOTH_ENGINES(CustomerListBatchTest);

// The import of the current-year tab while a year is current.
class CustomerListImportTest : public CustomerListBatchTest {
 protected:
  void SetUp() override {
    CustomerListBatchTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    // Runs after the base SetUp has emptied the year, so the import sees 2026 as current in both
    // places.
    db().exec(u"update 当前收费年度 set 当前收费年度='2026'"_qs);
    session().dangqian_niandu = u"2026"_qs;
  }
  // A workbook of the 26 import columns: district M, building N, unit O, room Q, status L, area I, standard J.
  QString book(const QList<QStringList>& rows) {
    QList<WorkbookColumn> columns;
    // The 26 columns are named by single letters 'A' through 'Z'.
    for (int c = 0; c < 26; ++c) columns.append({QString(QChar(u'A' + c))});
    QList<QVariantList> cells;
    for (const QStringList& r : rows) {
      QVariantList line(26);
      // Each input row supplies the name (A), district (M), building (N), unit (O) and room (Q).
      // Column C is always 一区.
      line[0] = r[0], line[2] = u"一区"_qs, line[12] = r[1], line[13] = r[2], line[14] = r[3], line[16] = r[4];
      // Every imported row has status 使用, area 10 and standard 25. The 热费金额 checked below is the
      // stored value for those two numbers.
      line[11] = u"使用"_qs, line[8] = u"10"_qs, line[9] = u"25"_qs;
      cells.append(line);
    }
    // The counter gives each workbook its own file in the test database folder, so the second
    // import never reuses the first file.
    const QString path = testDatabase().folder() + u"/import%1.xlsx"_qs.arg(++books_);
    WorkbookWriter::write(path, columns, cells);
    return path;
  }
  int books_ = 0;
};

TEST_P(CustomerListImportTest, ImportShowsTheCountThenListsRefusedRows) {
  open();
  child<QCheckBox>("CheckBox7")->setChecked(true);
  child<QCheckBox>("CheckBox11")->setChecked(true);
  EXPECT_TRUE(child<QCheckBox>("CheckBox10")->isChecked());
  prompt_.answerFile(book({{u"新一"_qs, u"新村"_qs, u"9号楼"_qs, u"1"_qs, u"101"_qs},
                           {u"新二"_qs, u"新村"_qs, u"9号楼"_qs, u"1"_qs, u"102"_qs}}));
  child<QPushButton>("Button6")->click();
  const QStringList infos = prompt_.texts(Kind::Information);
  // Three notes appear in order: the column order, the address reminder and the completion notice.
  ASSERT_EQ(infos.size(), 3);
  EXPECT_TRUE(infos[0].startsWith(u"请注意excel文件的列排序要遵循以下顺序:A客户姓名"_qs));
  EXPECT_TRUE(infos[1].startsWith(u"再次提醒：联系地址不能为空"_qs));
  EXPECT_TRUE(infos[2].startsWith(u"导入完毕，遇到联系地址为空的记录已经停止"_qs));
  EXPECT_TRUE(child<QGroupBox>("GroupBox3")->isVisible());
  EXPECT_EQ(child<QGroupBox>("GroupBox3")->title(), u"已经成功导入：2条"_qs);
  // 13 existing customers plus the 2 imported gives 15.
  EXPECT_EQ(grid()->rowCount(), 15);  // the whole list again
  EXPECT_TRUE(names().contains(u"新二"_qs));
  // The address is built from district, building, unit with 单元 appended, and room: 新村, 9号楼, 1 and
  // 102 give 新村9号楼1单元102. Importing also writes one 欠费明细表 row for it.
  EXPECT_EQ(db().scalar(u"select 热费金额 from 客户资料 where 联系地址='新村9号楼1单元102'"_qs).toLongLong(), 2500000);
  EXPECT_EQ(db().scalar(u"select count(*) from 欠费明细表 where 联系地址='新村9号楼1单元102'"_qs).toLongLong(), 1);

  // A workbook naming a customer that exists: the notes list it, nothing is written.
  prompt_.clear();
  // 新三 is new, but 重复 reuses room 101, which 新一 already holds. The note names row 3 of the
  // workbook for that second data line.
  prompt_.answerFile(book({{u"新三"_qs, u"新村"_qs, u"9号楼"_qs, u"1"_qs, u"103"_qs},
                           {u"重复"_qs, u"新村"_qs, u"9号楼"_qs, u"1"_qs, u"101"_qs}}));
  child<QPushButton>("Button6")->click();
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"EXCEL文件中有不能导入的数据，没有导入任何数据"_qs});
  EXPECT_EQ(child<QPlainTextEdit>("Memo1")->toPlainText(),
            u"录入客户的数据在EXCEL文件的：第3行有重复，地址为新村9号楼1单元101在本年度已经有重复，入库失败"_qs);
  EXPECT_EQ(child<QGroupBox>("GroupBox3")->title(), u"导入提示"_qs);
  // Still 15 rows: a refused workbook writes none of its rows, not even 新三.
  EXPECT_EQ(grid()->rowCount(), 15);

  // Cancelling the file dialog ends the import silently.
  prompt_.clear();
  // No file answer is scripted this time, so the dialog returns nothing and the import must end
  // without a warning or an error.
  child<QPushButton>("Button6")->click();
  EXPECT_EQ(prompt_.texts(Kind::Warning).size() + prompt_.texts(Kind::Error).size(), 0);
}

HC_ON_BOTH_ENGINES(CustomerListImportTest);

}  // namespace
}  // namespace hc::test
