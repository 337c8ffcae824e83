/*
 * Tests the discount settings window together with its editor, and the discount import window. The
 * settings test checks that the editor refuses a ratio outside 0 to 1, that a saved ratio is
 * stored at ten thousand per unit, and that deleting takes effect at once. The import test stages
 * a workbook, refuses an unknown address without writing anything, clears the staged rows, then
 * applies a clean file once and refuses to apply it a second time. A last test checks that nothing
 * is read while no current year is set.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "engine/core/session.h"
#include "gui/discounts/youhui_add.h"
#include "gui/discounts/youhui_daoru.h"
#include "gui/discounts/youhui_shezhi.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_writer.h"
#include "support/modal_poll.h"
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

// Runs `act`, which opens a modal T, and hands the open T to `handle` (which
// closes it); false when no T opened.
template <typename T>
bool onModal(const std::function<void()>& act, const std::function<void(T*)>& handle) {
  // Forwards the dialog's address, so handlers in this file take a pointer instead of a reference.
  return test::onModal<T>(act, [&](T& dialog) { handle(&dialog); });
}

class DiscountWindowsTest : public SchemaTest {
 protected:
  // Makes 2025 both the session's current year and the database's year, so staged discounts apply
  // to the 2025 items.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2025"_qs;
    setDatabaseYear(session().dangqian_niandu);
  }
  qint64 scalar(const QString& sql) { return db().scalar(sql).toLongLong(); }

  ScriptedPrompt prompt_;
};

TEST_P(DiscountWindowsTest, SettingsAreAddedThroughTheEditorAndDeletedAtOnce) {
  // Two customer types, so the editor's combo box must list exactly two entries.
  db().exec(u"insert into 客户类型 (客户类型,热费标准) values ('居民',250000), ('商业',400000)"_qs);
  TFyouhui_shezhi window(db());
  window.show();
  auto* grid = child<DataGrid>(&window, "DBGridEh1");
  EXPECT_EQ(grid->rowCount(), 0);

  // A ratio that is no ratio keeps the editor open; 取消 then writes nothing.
  EXPECT_TRUE(onModal<TFyouhui_add>([&] { click(&window, "Button1"); }, [&](TFyouhui_add* editor) {
    EXPECT_EQ(editor->windowTitle(), u"优惠编辑"_qs);
    EXPECT_EQ(editor->ComboBox1->count(), 2);
    // 3 lies outside 0 to 1, so saving with Button1 must warn and leave the editor open.
    editor->Edit1->setText(u"3"_qs);
    click(editor, "Button1");
    EXPECT_TRUE(editor->isVisible());
    // Button2 cancels and closes the editor; the grid stays empty.
    click(editor, "Button2");
  }));
  EXPECT_EQ(prompt_.texts(Kind::Warning), QStringList{u"优惠比率必须是0到1之间的小数，例如输入0.03就是优惠3%"_qs});
  EXPECT_EQ(grid->rowCount(), 0);

  EXPECT_TRUE(onModal<TFyouhui_add>([&] { click(&window, "Button1"); }, [&](TFyouhui_add* editor) {
    editor->ComboBox1->setCurrentText(u"商业"_qs);
    editor->Edit1->setText(u"0.03"_qs);
    editor->dp1->setDate(QDate(2025, 11, 30));
    click(editor, "Button1");
  }));
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->value(0, u"客户类型"_qs).toString(), u"商业"_qs);
  // The ratio 0.03 is stored scaled by ten thousand: 0.03 × 10000 = 300.
  EXPECT_EQ(grid->value(0, u"优惠比率"_qs).toLongLong(), 300);
  EXPECT_EQ(grid->value(0, u"截止日期"_qs).toString(), u"2025-11-30"_qs);

  grid->setCurrentRow(0);
  // No confirmation answer is scripted, yet both the grid and the table are empty straight after
  // the click.
  click(&window, "Button2");
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(scalar(u"select count(*) from 优惠设置"_qs), 0);
}

TEST_P(DiscountWindowsTest, TheImportStagesListsUnknownAddressesAndAppliesOnceCleared) {
  // One customer, 甲, with a 2025 heating item of 2000 (20000000) and no discount or reduction yet.
  db().exec(u"insert into 客户资料 (联系地址,客户姓名,是否欠费) values ('甲','张三','是')"_qs);
  db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,优惠金额,减免金额) "
            "values ('甲','2025','供暖年费',20000000,20000000,0,0)"_qs);
  const QString path = testDatabase().folder() + u"/优惠.xlsx"_qs;
  const QList<WorkbookColumn> columns{{u"客户姓名"_qs}, {u"优惠比例"_qs}, {u"优惠金额"_qs}, {u"减免金额"_qs}, {u"联系地址"_qs}};

  TFyouhui_daoru window(db());
  window.show();
  auto* staged = child<DataGrid>(&window, "DBGridEh1");
  auto* wrong = child<QGroupBox>(&window, "GroupBox1");
  // The panel for refused rows stays hidden until a check finds an unknown address.
  EXPECT_FALSE(wrong->isVisible());

  // The second row's address 乙 has no customer, so it must be refused when the rows are applied.
  WorkbookWriter::write(path, columns, {{u"张三"_qs, u"0.03"_qs, u"60"_qs, u"40"_qs, u"甲"_qs},
                                        {u"无名"_qs, u""_qs, u"10"_qs, u""_qs, u"乙"_qs}});
  prompt_.answerFile(path);
  click(&window, "Button1");
  // Reading raises three information prompts, and the last of them is the closing note.
  EXPECT_EQ(prompt_.texts(Kind::Information).size(), 3);
  EXPECT_TRUE(prompt_.lastText().startsWith(u"导入完毕，遇到联系地址为空的记录已经停止"_qs));
  EXPECT_EQ(staged->rowCount(), 2);

  prompt_.clear();
  // With one row refused, applying writes nothing at all: the arrears stay at 20000000 even though
  // 甲 is valid.
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(), QStringList{u"以下数据的联系地址不存在"_qs});
  EXPECT_TRUE(wrong->isVisible());
  auto* wrongRows = child<DataGrid>(&window, "DBGridEh2");
  ASSERT_EQ(wrongRows->rowCount(), 1);
  EXPECT_EQ(wrongRows->value(0, u"联系地址"_qs).toString(), u"乙"_qs);
  EXPECT_EQ(scalar(u"select 欠费金额 from 欠费明细表"_qs), 20000000);

  prompt_.clear();
  // Button3 empties the staged rows and hides the refused panel, which lets the next file be read.
  click(&window, "Button3");
  EXPECT_EQ(prompt_.texts(), QStringList{u"清空完毕"_qs});
  EXPECT_EQ(staged->rowCount(), 0);
  EXPECT_FALSE(wrong->isVisible());

  WorkbookWriter::write(path, columns, {{u"张三"_qs, u"0.03"_qs, u"60"_qs, u"40"_qs, u"甲"_qs}});
  prompt_.answerFile(path);
  click(&window, "Button1");
  prompt_.clear();
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(), QStringList{u"导入完毕"_qs});
  // 2000 − 60 discount − 40 reduction = 1900, stored as 19000000.
  EXPECT_EQ(scalar(u"select 欠费金额 from 欠费明细表"_qs), 19000000);
  EXPECT_EQ(staged->value(0, u"已生成"_qs).toInt(), 1);

  prompt_.clear();
  // A second apply of rows already marked 已生成 gives one warning and leaves the arrears unchanged.
  click(&window, "Button2");
  EXPECT_EQ(prompt_.texts(Kind::Warning).size(), 1);
  EXPECT_EQ(scalar(u"select 欠费金额 from 欠费明细表"_qs), 19000000);
}

TEST_P(DiscountWindowsTest, WithoutACurrentYearNothingIsRead) {
  // With no current year, pressing Button1 must stop before any file is asked for; the only prompt
  // is the refusal.
  session().dangqian_niandu.clear();
  TFyouhui_daoru window(db());
  window.show();
  click(&window, "Button1");
  EXPECT_EQ(prompt_.texts(), QStringList{u"当前年度未设置，不能导入数据"_qs});
}

HC_ON_BOTH_ENGINES(DiscountWindowsTest);

}  // namespace
}  // namespace hc::test
