// The charge-year windows, driven from the main menu as the clerk does.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "engine/core/session.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "gui/years/dangqian_niandu.h"
#include "gui/years/jiuniandu.h"
#include "gui/years/shanchu_niandu.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// This appears in the main window's title whenever no current charge year is set; tests look for
// it after a year is saved or deleted.
const QString kNoYearCaption = u"您还没有设置当前收费年度"_qs;

// The small company: current year 2026 with 李四's payment in it, 2025 archived.
class YearWindowsTest : public SchemaTest {
 protected:
  // Fills the small company, signs in as administrator and sets the session's current year to
  // 2026, all before any window opens. The workbook opener is replaced with one that reports
  // success, so exports never reach the real opener; the previous opener is kept for TearDown.
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
  }
  void TearDown() override {
    // The window is destroyed first, before the opener is put back and the schema it was built on
    // is torn down.
    window_.reset();
    setWorkbookOpener(previousOpener_);
    SchemaTest::TearDown();
  }
  TFmain& open() {
    window_ = std::make_unique<TFmain>(dataModule());
    window_->prepareAfterLogin(false);
    return *window_;
  }
  // Lists the households of 幸福小区 1号楼 (李四 second, paid up: picture 2).
  void listFirstBuilding() {
    // Selecting the 1号楼 node and loading it lists its 10 households. Later icon checks read row 1,
    // which is 李四.
    const QList<QTreeWidgetItem*> found =
        window_->TreeView1->findItems(u"1号楼"_qs, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_FALSE(found.isEmpty());
    window_->TreeView1->setCurrentItem(found.first());
    window_->loadSelectedNode();
    ASSERT_EQ(window_->householdCount(), 10);
  }
  // The state between saving the old year and creating the new one.
  void leaveWithoutYear() {
    // Clears the stored current year in both the table and the session. TFdangqian_niandu then
    // takes its path for when no current year is set.
    db().exec(u"update 当前收费年度 set 当前收费年度=''"_qs);
    session().dangqian_niandu.clear();
  }
  int count(const QString& sql) { return db().scalar(sql).toInt(); }
  QStringList yearBox() const {
    QStringList out;
    for (int i = 0; i < window_->ComboBox1->count(); ++i) out.append(window_->ComboBox1->itemText(i));
    return out;
  }
  // EXPECT is used here rather than ASSERT because ASSERT cannot be used in a function that
  // returns a value. A missing child is reported and nullptr is returned.
  template <typename T>
  static T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  // Declared as a member so the double is installed for the whole test, before the window opens.
  // It is uninstalled only after window_ is gone, because members are destroyed in reverse order
  // of declaration.
  ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> window_;
  WorkbookOpener previousOpener_;
};

TEST_P(YearWindowsTest, SavingTheOldYearArchivesTheCustomersAndLeavesNoCurrentYear) {
  TFmain& w = open();
  // Cancel in the confirmation changes nothing and keeps the window open.
  prompt_.answerConfirm(false);
  // onModal triggers the menu action and runs the check while the TFjiuniandu dialog is modal. Its
  // result is false when no such dialog opened, as with the refused delete further down.
  ASSERT_TRUE(onModal<TFjiuniandu>([&] { w.item(u"N11"_qs)->trigger(); }, [](TFjiuniandu& d) {
    EXPECT_EQ(d.windowTitle(), u"当前数据保存为"_qs);
    EXPECT_EQ(d.se1->value(), 2026);
    d.Button1->click();
    EXPECT_TRUE(d.isVisible());
  }));
  EXPECT_EQ(count(u"select count(*) from 历史客户资料 where 年度='2026'"_qs), 0);
  EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);

  prompt_.clear();
  ASSERT_TRUE(onModal<TFjiuniandu>([&] { w.item(u"N11"_qs)->trigger(); }, [](TFjiuniandu& d) {
    d.Button1->click();
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(prompt_.texts(ScriptedPrompt::Kind::Confirm),
            QStringList{u"本年度已经收费完毕？？确实要保存为旧年度记录吗？？"_qs});
  EXPECT_EQ(prompt_.lastText(), u"2026年度数据已经保存完毕!!"_qs);
  // The count is 13, the number of 客户资料 rows in the small company, the same number the delete test
  // finds left afterwards.
  EXPECT_EQ(count(u"select count(*) from 历史客户资料 where 年度='2026'"_qs), 13);
  EXPECT_EQ(db().scalar(u"select 当前收费年度 from 当前收费年度"_qs).toString(), QString());
  EXPECT_TRUE(session().dangqian_niandu.isEmpty());
  EXPECT_TRUE(w.windowTitle().contains(kNoYearCaption)) << w.windowTitle().toStdString();
  EXPECT_EQ(w.ComboBox1->currentText(), QString());  // no year chosen: the current customers are shown
}

TEST_P(YearWindowsTest, CreatingANewYearNeedsTheOldOneSavedAndAFreeLabel) {
  TFmain& w = open();
  // 2026 has customers but no archive yet.
  ASSERT_TRUE(onModal<TFdangqian_niandu>([&] { w.item(u"N4"_qs)->trigger(); }, [&](TFdangqian_niandu& d) {
    EXPECT_EQ(d.se1->value(), 2027);
    EXPECT_EQ(d.dp1->date(), QDate::currentDate());
    d.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"2026年度数据未保存，不能创建新年度"_qs);
    EXPECT_TRUE(prompt_.texts(ScriptedPrompt::Kind::Confirm).isEmpty());
    EXPECT_TRUE(d.isVisible());
  }));

  // Without a current year an existing label is refused and the window stays for a correction.
  leaveWithoutYear();
  ASSERT_TRUE(onModal<TFdangqian_niandu>([&] { w.item(u"N4"_qs)->trigger(); }, [&](TFdangqian_niandu& d) {
    // The queued false cancels the first click, which uses the free label 2027. The second click
    // uses 2026, which already exists in 收费年度, so it is refused with a message.
    prompt_.answerConfirm(false);  // Cancel creates nothing
    d.se1->setValue(2027);
    d.Button1->click();
    EXPECT_TRUE(d.isVisible());
    d.se1->setValue(2026);
    d.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"该年度已经存在，不能创建为新年度"_qs);
    EXPECT_TRUE(d.isVisible());
  }));
  // There are still only the small company's two years, 2025 and 2026, so neither attempt added a
  // row.
  EXPECT_EQ(count(u"select count(*) from 收费年度"_qs), 2);
}

TEST_P(YearWindowsTest, AfterSavingTheOldYearTheNewYearBoxProposesTheNextOne) {
  TFmain& w = open();
  // No answer is queued, so the confirm takes the default OK: the year is archived and the current
  // year is cleared.
  ASSERT_TRUE(onModal<TFjiuniandu>([&] { w.item(u"N11"_qs)->trigger(); }, [](TFjiuniandu& d) { d.Button1->click(); }));
  ASSERT_TRUE(session().dangqian_niandu.isEmpty());
  ASSERT_TRUE(onModal<TFdangqian_niandu>([&] { w.item(u"N4"_qs)->trigger(); }, [&](TFdangqian_niandu& d) {
    EXPECT_EQ(d.se1->value(), 2027);  // not 2026, the year just saved
  }));
  // Newest by number, not by the calendar or the order of the rows.
  db().exec(u"insert into 收费年度 (收费年度) values ('2040'), ('2031')"_qs);
  ASSERT_TRUE(onModal<TFdangqian_niandu>([&] { w.item(u"N4"_qs)->trigger(); }, [&](TFdangqian_niandu& d) {
    // With 2025, 2026, 2040 and 2031 present, the proposal is the largest number plus one, 2041.
    EXPECT_EQ(d.se1->value(), 2041);
  }));
}

TEST_P(YearWindowsTest, CreatingANewYearMakesItCurrentWithItsItems) {
  TFmain& w = open();
  leaveWithoutYear();
  // chargeYearChanged is called so the window picks up the cleared year before the households are
  // listed.
  w.chargeYearChanged();
  listFirstBuilding();
  ASSERT_EQ(w.householdIconIndex(1), 2);  // 李四, not owing
  prompt_.clear();
  // dp1 and dp3 are read back below as 收费截止日期 2027-12-31 and 结束供暖时间 2028-03-31.
  ASSERT_TRUE(onModal<TFdangqian_niandu>([&] { w.item(u"N4"_qs)->trigger(); }, [](TFdangqian_niandu& d) {
    d.se1->setValue(2027);
    d.dp1->setDate(QDate(2027, 12, 31));
    d.dp2->setDate(QDate(2027, 11, 1));
    d.dp3->setDate(QDate(2028, 3, 31));
    d.Button1->click();
    EXPECT_FALSE(d.isVisible());
  }));
  EXPECT_EQ(prompt_.texts(ScriptedPrompt::Kind::Confirm).size(), 1);
  EXPECT_EQ(prompt_.lastText(), u"创建成功"_qs);
  EXPECT_EQ(db().scalar(u"select 收费截止日期 from 收费年度 where 收费年度='2027'"_qs).toString(), u"2027-12-31"_qs);
  EXPECT_EQ(db().scalar(u"select 结束供暖时间 from 收费年度 where 收费年度='2027'"_qs).toString(), u"2028-03-31"_qs);
  // One heating-fee item for each household in use.
  EXPECT_EQ(count(u"select count(*) from 欠费明细表 where 交费年度='2027' and 费用名称='供暖年费'"_qs),
            count(u"select count(*) from 客户资料 where 当前状态='使用'"_qs));
  EXPECT_EQ(session().dangqian_niandu, u"2027"_qs);
  EXPECT_TRUE(w.windowTitle().contains(u"当前收费年度：2027"_qs)) << w.windowTitle().toStdString();
  EXPECT_EQ(yearBox(), (QStringList{u"2025"_qs, u"2026"_qs, u"2027"_qs}));
  EXPECT_EQ(w.ComboBox1->currentText(), u"2027"_qs);
  EXPECT_EQ(w.householdIconIndex(1), 0);  // the listed households are redrawn: 李四 owes the new year
}

TEST_P(YearWindowsTest, DeletingTheNewYearIsRefusedWithPaymentsAndDoneWithout) {
  TFmain& w = open();
  // The delete window never opens while 2026 has payments: onModal returns false and only the
  // refusal message is shown.
  EXPECT_FALSE(onModal<TFshanchu_niandu>([&] { w.item(u"N26"_qs)->trigger(); }, [](TFshanchu_niandu&) {}));
  EXPECT_EQ(prompt_.lastText(), u"2026已经收费，不能删除"_qs);

  // Removing every payment and adding one unpaid 2026 item makes the year deletable, and gives the
  // delete an item to remove.
  db().exec(u"delete from 交费明细表"_qs);
  db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,交费年度,费用名称,费用金额,欠费金额) "
            "values ('幸福小区 1号楼-1单元-101','张三','2026','供暖年费',20000000,20000000)"_qs);
  // 退出, and Cancel in the confirmation, delete nothing.
  prompt_.answerConfirm(false);
  ASSERT_TRUE(onModal<TFshanchu_niandu>([&] { w.item(u"N26"_qs)->trigger(); }, [](TFshanchu_niandu& d) {
    EXPECT_EQ(d.Edit1->text(), u"2026"_qs);
    EXPECT_TRUE(d.Edit1->isReadOnly());
    // With the queued false, OK leaves the window open; Button2 then closes it.
    d.Button1->click();
    EXPECT_TRUE(d.isVisible());
    d.Button2->click();
  }));
  EXPECT_EQ(count(u"select count(*) from 收费年度 where 收费年度='2026'"_qs), 1);
  EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);

  prompt_.clear();
  ASSERT_TRUE(onModal<TFshanchu_niandu>([&] { w.item(u"N26"_qs)->trigger(); },
                                        [](TFshanchu_niandu& d) { d.Button1->click(); }));
  EXPECT_EQ(prompt_.texts(ScriptedPrompt::Kind::Confirm), QStringList{u"确实要删除当前年度吗？"_qs});
  EXPECT_EQ(prompt_.lastText(), u"删除完毕"_qs);
  // The year's items and its 收费年度 row are removed, but all 13 customers remain.
  EXPECT_EQ(count(u"select count(*) from 欠费明细表 where 交费年度='2026'"_qs), 0);
  EXPECT_EQ(count(u"select count(*) from 收费年度 where 收费年度='2026'"_qs), 0);
  EXPECT_EQ(count(u"select count(*) from 客户资料"_qs), 13);
  EXPECT_TRUE(session().dangqian_niandu.isEmpty());
  EXPECT_TRUE(w.windowTitle().contains(kNoYearCaption)) << w.windowTitle().toStdString();
  // Only 2025, the archived year, remains in the year box.
  EXPECT_EQ(yearBox(), QStringList{u"2025"_qs});
}

TEST_P(YearWindowsTest, CustomersStoppedInBothYearsAreListedAndExported) {
  // Adding 2024 means each of the two year boxes holds three years: 2024, 2025 and 2026.
  db().exec(u"insert into 收费年度 (收费年度) values ('2024')"_qs);
  db().exec(u"insert into 历史客户资料 (联系地址,客户姓名,当前状态,年度) values "
            "('甲','甲','停供','2024'),('甲','甲','停供','2025'),"  // both years
            "('乙','乙','停供','2025'),"                            // one year only
            "('丙','丙','使用','2024'),('丙','丙','停供','2025')"_qs);
  // The window is built directly rather than from the menu, so no modal loop is involved and its
  // buttons can be clicked one after another.
  TFdangqian_niandu d(db());
  d.show();
  EXPECT_EQ(d.ComboBox1->count(), 3);
  EXPECT_EQ(d.ComboBox2->count(), 3);

  d.ComboBox1->setCurrentText(u"2025"_qs);
  d.ComboBox2->setCurrentText(u"2025"_qs);
  d.Button3->click();
  // Choosing the same year in both boxes gives only a message.
  EXPECT_EQ(prompt_.lastText(), u"请选择两个不同的收费年度"_qs);

  d.ComboBox1->setCurrentText(u"2024"_qs);
  d.Button3->click();
  // Only 甲 is 停供 in both 2024 and 2025: 乙 has no 2024 row, and 丙 was 使用 in 2024.
  ASSERT_EQ(d.DBGrid1->rowCount(), 1);
  EXPECT_EQ(d.DBGrid1->value(0, u"联系地址"_qs).toString(), u"甲"_qs);

  const QString path = testDatabase().folder() + u"/停供.xlsx"_qs;
  // The queued path answers Button4's save dialog. The file is then read back to check one header
  // row and one data row.
  prompt_.answerFile(path);
  d.Button4->click();
  const SheetText sheet = WorkbookReader::readSheet(path);
  ASSERT_EQ(sheet.rowCount(), 2);
  EXPECT_EQ(sheet.cell(0, 0), u"联系地址"_qs);
  EXPECT_EQ(sheet.cell(1, 0), u"甲"_qs);
}

HC_ON_BOTH_ENGINES(YearWindowsTest);

}  // namespace
}  // namespace hc::test
