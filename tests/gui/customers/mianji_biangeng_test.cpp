/*
 * Drives the area-change window from the customer list, against a schema holding a small company
 * and two heating items for one address, and checks both the window's fields and the database
 * behind it. The fixture makes 2026 the current year, so changes land on the 2026 item and the
 * 2025 item serves as a control. The helpers find named children, locate the address row in a grid
 * and read one year's arrears amount. One test changes the area from the current tab and then
 * deletes the change, which undoes it completely; the other changes an archived year from the
 * history tab.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customers/mianji_biangeng.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// 张三: 80 m² at 25 a m², a heating item of 2000 in 2026 and in 2025.
const QString kAddress = u"幸福小区 1号楼-1单元-101"_qs;

class AreaChangeWindowTest : public SchemaTest {
 protected:
  // Stops after the base setup when it was skipped or failed, so nothing is written to a schema
  // that is not there. Amounts are stored at ten thousand per unit, so 20000000 is the 2000 named
  // above (80 m² × 25), and one :a binding serves both rows.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    session().jisuan_jingdu = u"角分"_qs;
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额) values "
              "(:a,'2026','供暖年费',20000000,20000000), (:a,'2025','供暖年费',20000000,20000000)"_qs,
              {{u"a"_qs, kAddress}});
  }

  // Searches every descendant of parent by object name. A missing child records a non-fatal
  // failure carrying the name, and null is still returned to the caller.
  template <typename T>
  T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  QString edit(TFmianji_biangeng& w, const char* name) { return child<QLineEdit>(w, name)->text(); }

  // Scans the grid row by row on the 联系地址 column and gives the first match, or -1 when the address
  // is not listed.
  int rowOf(DataGrid* grid, const QString& address) {
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->value(row, u"联系地址"_qs).toString() == address) return row;
    return -1;
  }
  // Compares display text, so the grid must format 85.5 as "85.5" and 80 as "80".
  QString areaShown(DataGrid* grid) { return grid->displayText(rowOf(grid, kAddress), u"供热面积"_qs); }
  // Reads the stored arrears of one year's item for the test address, still scaled by ten
  // thousand.
  qint64 item(const char* year) {
    return db().scalar(u"select 欠费金额 from 欠费明细表 where 联系地址=:a and 交费年度=:y"_qs,
                       {{u"a"_qs, kAddress}, {u"y"_qs, QString::fromLatin1(year)}})
        .toLongLong();
  }

  // Records every prompt raised by the code under test, in order; the tests compare its texts
  // afterwards.
  ScriptedPrompt prompt_;
};

TEST_P(AreaChangeWindowTest, TheCurrentTabOpensTheWindowAndEveryChangeOrDeleteSearchesAgain) {
  Tkehu_list list(db());
  list.show();
  // Button5 fills the list grid. The address row is made current because the window opened next
  // must show that row's customer.
  child<QPushButton>(list, "Button5")->click();
  auto* grid = child<DataGrid>(list, "DBGrid1");
  grid->setCurrentRow(rowOf(grid, kAddress));
  ASSERT_EQ(areaShown(grid), u"80"_qs);

  // The handler runs while the modal is open and must close it (Button2 at its end); shown is
  // false when no window opened.
  const bool shown = onModal<TFmianji_biangeng>(
      [&] { child<QPushButton>(list, "Button15")->click(); },
      [&](TFmianji_biangeng& w) {
        EXPECT_EQ(w.windowTitle(), u"面积变更"_qs);
        EXPECT_EQ(edit(w, "Edit1"), u"张三"_qs);
        EXPECT_EQ(edit(w, "Edit2"), kAddress);
        EXPECT_EQ(edit(w, "Edit3"), u"80"_qs);
        EXPECT_EQ(edit(w, "Edit6"), u"2026"_qs);
        for (const char* readOnly : {"Edit1", "Edit2", "Edit3", "Edit6", "Edit7"})
          EXPECT_TRUE(child<QLineEdit>(w, readOnly)->isReadOnly()) << readOnly;

        // Either field gives the other as typed.
        QTest::keyClicks(child<QLineEdit>(w, "Edit4"), u"85.5"_qs);
        // Typing the new area fills the change: 85.5 − 80 = 5.5.
        EXPECT_EQ(edit(w, "Edit5"), u"5.5"_qs);
        child<QLineEdit>(w, "Edit5")->clear();
        QTest::keyClicks(child<QLineEdit>(w, "Edit5"), u"-2"_qs);
        // Typing the change fills the new area: 80 + (−2) = 78.
        EXPECT_EQ(edit(w, "Edit4"), u"78"_qs);
        // The area is set directly to 85.5; the saved record below must still show 5.5, the
        // difference from the current 80.
        child<QLineEdit>(w, "Edit4")->setText(u"85.5"_qs);
        // A fixed moment, so the record's date can be compared down to the second.
        child<QDateTimeEdit>(w, "dp1")->setDateTime(QDateTime(QDate(2026, 11, 2), QTime(9, 30, 15)));
        child<QPushButton>(w, "Button1")->click();

        auto* records = child<DataGrid>(w, "DBGridEh1");
        ASSERT_EQ(records->rowCount(), 1);
        EXPECT_EQ(records->displayText(0, u"变更面积"_qs), u"5.5"_qs);
        EXPECT_EQ(records->displayText(0, u"变更日期"_qs), u"2026-11-02 09:30:15"_qs);
        // After saving, the current area takes the new value and both input fields are emptied for
        // the next change.
        EXPECT_EQ(edit(w, "Edit3"), u"85.5"_qs);
        EXPECT_EQ(edit(w, "Edit4"), QString());
        EXPECT_EQ(edit(w, "Edit5"), QString());
        EXPECT_EQ(areaShown(grid), u"85.5"_qs);  // the list searched again
        EXPECT_EQ(item("2026"), 21375000);          // 2000 + 25 × 5.5

        // Deleting the only record restores the area to 80 and the 2026 item to 2000 (20000000),
        // in the window, in the list and in the table.
        child<QPushButton>(w, "Button3")->click();  // confirmed
        EXPECT_EQ(records->rowCount(), 0);
        EXPECT_EQ(edit(w, "Edit3"), u"80"_qs);
        EXPECT_EQ(areaShown(grid), u"80"_qs);
        EXPECT_EQ(item("2026"), 20000000);
        // Closes the window so that onModal returns.
        child<QPushButton>(w, "Button2")->click();
      });
  ASSERT_TRUE(shown);
  // Exactly two prompts, in this order: the success note from saving and the confirmation asked
  // before deleting.
  EXPECT_EQ(prompt_.texts(), (QStringList{u"面积变更成功"_qs, u"确定要删除这条面积变更记录吗？删除后面积和供暖年费将恢复到变更前"_qs}));
  // The 2025 item is never touched by a change made in current year 2026.
  EXPECT_EQ(item("2025"), 20000000);
}

TEST_P(AreaChangeWindowTest, TheHistoryTabChangesTheArchivedYearAndSearchesItsTabAgain) {
  Tkehu_list list(db());
  list.show();
  // Switches to the history tab before any search, so its grid is still empty.
  child<QTabWidget>(list, "PageControl1")->setCurrentWidget(child<QWidget>(list, "TabSheet2"));
  // An empty grid opens nothing.
  EXPECT_FALSE(onModal<TFmianji_biangeng>([&] { child<QPushButton>(list, "Button18")->click(); },
                                          [](TFmianji_biangeng&) {}));
  // Button10 fills the history grid, which holds the archived 2025 row of the same address.
  child<QPushButton>(list, "Button10")->click();
  auto* grid = child<DataGrid>(list, "DBGridEh1");
  grid->setCurrentRow(rowOf(grid, kAddress));

  const bool shown = onModal<TFmianji_biangeng>([&] { child<QPushButton>(list, "Button18")->click(); },
                                                [&](TFmianji_biangeng& w) {
                                                  // Opened from the history tab, the window reports
                                                  // its source and the archived year 2025.
                                                  EXPECT_EQ(w.source(), u"历史"_qs);
                                                  EXPECT_EQ(edit(w, "Edit1"), u"张三(旧)"_qs);
                                                  EXPECT_EQ(edit(w, "Edit6"), u"2025"_qs);
                                                  child<QLineEdit>(w, "Edit4")->setText(u"70"_qs);
                                                  child<QPushButton>(w, "Button1")->click();
                                                  EXPECT_EQ(areaShown(grid), u"70"_qs);
                                                });
  ASSERT_TRUE(shown);
  EXPECT_EQ(prompt_.texts(), QStringList{u"面积变更成功"_qs});
  // 70 m² at 25 gives 1750, stored as 17500000. Only the archived 2025 item changes; 2026 keeps
  // its 2000.
  EXPECT_EQ(item("2025"), 17500000);
  EXPECT_EQ(item("2026"), 20000000);
}

}  // namespace

// Instantiates the parameterised fixture, so each TEST_P above runs once for every parameter the
// macro supplies.
HC_ON_BOTH_ENGINES(AreaChangeWindowTest);

}  // namespace hc::test
