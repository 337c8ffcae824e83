/*
 * Drives the Tqvyu_shezhi window and its two edit dialogs against a seeded database, with every
 * test run on both engines. SetUp adds a second station and the districts, buildings and unit
 * below both stations through addArea, inserts one customer, and opens the window with a
 * QSignalSpy on areasChanged. The helpers turn a tab index into that tab's grid, read the grid
 * back as "name|name" strings, pick rows and combo items by their text, and find an open dialog
 * among the window's children. dropClosedWindows has to run after a dialog closes before
 * openDialog can report that the dialog is gone.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "../access/operator_fixture.h"
#include "engine/access/rights.h"
#include "engine/masterdata/areas.h"
#include "gui/masterdata/qvyu_shezhi.h"
#include "gui/masterdata/xiugai_gongrezhan.h"
#include "gui/masterdata/xiugai_xiaoqv.h"
#include "gui/widgets/data_grid.h"

namespace hc::test {
namespace {

// Stations 一区 (from the fixture) and 二区, each with a district 花园 and a
// building; one customer lives in 一区/花园/1号楼/1单元.
class AreasWindowTest : public OperatorWindowTest {
 protected:
  void SetUp() override {
    OperatorWindowTest::SetUp();
    // When the base fixture skipped or failed, no window is made, so the tests must not reach
    // window or changes.
    if (IsSkipped() || HasFailure()) return;
    // Each path is added only after the path above it, from the extra station down to the unit; an
    // empty message from addArea means the place was added.
    for (const auto& [level, path] : std::initializer_list<std::pair<AreaLevel, AreaPath>>{
             {AreaLevel::Station, {u"二区"_qs}},
             {AreaLevel::District, {u"一区"_qs, u"花园"_qs}},
             {AreaLevel::District, {u"二区"_qs, u"花园"_qs}},
             {AreaLevel::Building, {u"一区"_qs, u"花园"_qs, u"1号楼"_qs}},
             {AreaLevel::Building, {u"二区"_qs, u"花园"_qs, u"5号楼"_qs}},
             {AreaLevel::Unit, {u"一区"_qs, u"花园"_qs, u"1号楼"_qs, u"1单元"_qs}}})
      ASSERT_EQ(addArea(db(), level, path, session()), QString());
    // customerArea reads this row to check that renames and moves also reach the customer records.
    db().exec(u"insert into 客户资料 (联系地址,客户地区,小区名称,大楼名称,单元) "
              "values ('花园1-1-101','一区','花园','1号楼','1单元')"_qs);
    window = std::make_unique<Tqvyu_shezhi>(db());
    // The spy starts after seeding, so changes->count() counts only the changes made through the
    // window.
    changes = std::make_unique<QSignalSpy>(window.get(), &Tqvyu_shezhi::areasChanged);
    window->show();
  }

  void openTab(int index) { window->PageControl1->setCurrentIndex(index); }

  DataGrid* gridOf(int tab) const {
    // The grids are listed in reverse name order: tab 0 is DBGridEh4 and tab 3 is DBGridEh1. The
    // index is not range-checked.
    DataGrid* grids[] = {window->DBGridEh4, window->DBGridEh3, window->DBGridEh2, window->DBGridEh1};
    return grids[tab];
  }

  // The grid's rows as "a|b|…" over its name columns, in display order.
  QStringList gridRows(int tab) const {
    const DataGrid* g = gridOf(tab);
    QStringList rows;
    for (int r = 0; r < g->rowCount(); ++r) {
      QStringList cells;
      // Tab n shows its first n+1 name columns. For example, tab 2 reads columns 0 to 2 and gives
      // "一区|花园|1号楼".
      for (int c = 0; c <= tab; ++c) cells.append(g->value(r, g->table().columns[c]).toString());
      rows.append(cells.join(u'|'));
    }
    return rows;
  }

  void chooseRow(int tab, const QString& row) {
    // indexOf returns -1 for a missing row. The ASSERT then ends only this helper, with the
    // failure recorded, and leaves the current row as it was.
    const int index = gridRows(tab).indexOf(row);
    ASSERT_GE(index, 0) << row.toStdString();
    gridOf(tab)->setCurrentRow(index);
  }

  static void choose(QComboBox* box, const QString& text) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
  }

  static QStringList items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out.append(box->itemText(i));
    return out;
  }

  template <typename Dialog>
  Dialog* openDialog() {
    // This opens nothing: it finds a dialog the window already made, or returns nullptr when none
    // is left.
    return window->findChild<Dialog*>();
  }

  // Runs any pending deferred deletions, so a dialog scheduled for deletion when it closed no
  // longer shows up through findChild.
  static void dropClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  QString customerArea() {
    // Row 0 is the single customer inserted in SetUp.
    const ResultTable t = db().select(u"select 客户地区, 小区名称 from 客户资料"_qs);
    return t.rows.at(0).at(0).toString() + u'|' + t.rows.at(0).at(1).toString();
  }

  std::unique_ptr<Tqvyu_shezhi> window;
  std::unique_ptr<QSignalSpy> changes;
};

TEST_P(AreasWindowTest, OpensOnTheStationsOnlyForAnOperatorWithTheRight) {
  EXPECT_EQ(window->windowTitle(), u"供热参数设置"_qs);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->PageControl1->currentIndex(), 0);
  EXPECT_EQ(gridRows(0), (QStringList{u"一区"_qs, u"二区"_qs}));

  window->hide();
  // With '0' in the first position of right1, show leaves the window hidden and exec rejects
  // without any prompt.
  session().right1 = u"0111111111111111"_qs;
  window->show();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(window->exec(), int(QDialog::Rejected));
  EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_P(AreasWindowTest, StationDialogAddsAndRenames) {
  // Button1 opens the dialog in add mode, where the old-name field Editw and its label stay
  // hidden.
  click(window.get(), "Button1");
  auto* dialog = openDialog<TFxiugai_gongrezhan>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), u"修改供热站"_qs);
  EXPECT_FALSE(dialog->Editw->isVisible());
  EXPECT_FALSE(dialog->Label2->isVisible());
  dialog->Editg->setText(u"二区"_qs);
  click(dialog, "Button1");
  // A duplicate name is refused and the dialog stays open for another try.
  EXPECT_EQ(prompt.texts(), QStringList{u"已有重复的区域设置！！"_qs});
  EXPECT_TRUE(dialog->isVisible());
  dialog->Editg->setText(u"三区"_qs);
  click(dialog, "Button1");
  dropClosedWindows();
  EXPECT_EQ(prompt.lastText(), u"修改成功"_qs);
  EXPECT_EQ(openDialog<TFxiugai_gongrezhan>(), nullptr);
  // The new station takes its place in the grid's sort order, between the two seeded stations. The
  // spy has counted one change.
  EXPECT_EQ(gridRows(0), (QStringList{u"一区"_qs, u"三区"_qs, u"二区"_qs}));
  EXPECT_EQ(changes->count(), 1);

  prompt.clear();
  chooseRow(0, u"一区"_qs);
  click(window.get(), "Button10");
  // Button10 opens the same dialog in rename mode, with the chosen row's name in both Editw and
  // Editg.
  dialog = openDialog<TFxiugai_gongrezhan>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->Editw->isVisible());
  EXPECT_EQ(dialog->Editw->text(), u"一区"_qs);
  EXPECT_EQ(dialog->Editg->text(), u"一区"_qs);
  click(dialog, "Button1");  // its own name is a duplicate
  EXPECT_EQ(prompt.texts(), QStringList{u"已有重复的区域设置！！"_qs});
  dialog->Editg->setText(u"东区站"_qs);
  click(dialog, "Button1");
  dropClosedWindows();
  EXPECT_EQ(prompt.lastText(), u"修改成功"_qs);
  // The rename reaches the customer's station while the district stays.
  EXPECT_EQ(customerArea(), u"东区站|花园"_qs);
  EXPECT_TRUE(gridRows(0).contains(u"东区站"_qs));
  // The grid's selection follows the renamed station.
  EXPECT_EQ(gridOf(0)->value(gridOf(0)->currentRow(), u"区域"_qs).toString(), u"东区站"_qs);
  EXPECT_EQ(changes->count(), 2);

  // Cancel writes nothing and leaves the tree alone.
  click(window.get(), "Button1");
  // Button2 cancels: nothing is added and the spy count stays at 2.
  openDialog<TFxiugai_gongrezhan>()->Editg->setText(u"不存"_qs);
  click(openDialog<TFxiugai_gongrezhan>(), "Button2");
  dropClosedWindows();
  EXPECT_FALSE(gridRows(0).contains(u"不存"_qs));
  EXPECT_EQ(changes->count(), 2);
}

TEST_P(AreasWindowTest, SortNumberTypedInTheStationTabOrdersTheStations) {
  chooseRow(0, u"二区"_qs);
  // Sort number 0 moves 二区 ahead of 一区, and the selection stays on 二区.
  window->sortNumberEdit->setText(u"0"_qs);
  Q_EMIT window->sortNumberEdit->editingFinished();
  EXPECT_EQ(gridRows(0), (QStringList{u"二区"_qs, u"一区"_qs}));
  EXPECT_EQ(gridOf(0)->value(gridOf(0)->currentRow(), u"区域"_qs).toString(), u"二区"_qs);
  EXPECT_EQ(changes->count(), 1);

  // Clearing the field stores NULL, and the stations go back to their default order.
  window->sortNumberEdit->setText(QString());
  Q_EMIT window->sortNumberEdit->editingFinished();
  EXPECT_EQ(gridRows(0), (QStringList{u"一区"_qs, u"二区"_qs}));
  EXPECT_TRUE(db().scalar(u"select 排序编号 from 区域 where 区域='二区'"_qs).isNull());
}

TEST_P(AreasWindowTest, EachTabAddsUnderTheChosenPlaces) {
  openTab(1);
  // ComboBox1 lists the stations. A district name is refused only when it already exists under the
  // chosen station.
  EXPECT_EQ(items(window->ComboBox1), (QStringList{u"一区"_qs, u"二区"_qs}));
  choose(window->ComboBox1, u"二区"_qs);
  window->Edit2->setText(u"花园"_qs);
  click(window.get(), "Button3");
  EXPECT_EQ(prompt.texts(), QStringList{u"已有重复的小区设置！！"_qs});
  window->Edit2->setText(u"西苑"_qs);
  click(window.get(), "Button3");
  EXPECT_EQ(gridRows(1), (QStringList{u"一区|花园"_qs, u"二区|花园"_qs, u"二区|西苑"_qs}));

  openTab(2);
  choose(window->ComboBox2, u"二区"_qs);
  // ComboBox3 offers only the districts of the station chosen in ComboBox2, which now include the
  // new 西苑.
  EXPECT_EQ(items(window->ComboBox3), (QStringList{u"花园"_qs, u"西苑"_qs}));
  choose(window->ComboBox3, u"西苑"_qs);
  window->Edit3->setText(u"8号楼"_qs);
  click(window.get(), "Button5");
  EXPECT_TRUE(gridRows(2).contains(u"二区|西苑|8号楼"_qs));

  openTab(3);
  choose(window->ComboBox4, u"一区"_qs);
  choose(window->ComboBox5, u"花园"_qs);
  // The buildings of 花园 in 一区 only, not those of 二区's 花园.
  EXPECT_EQ(items(window->ComboBox6), QStringList{u"1号楼"_qs});
  choose(window->ComboBox6, u"1号楼"_qs);
  window->Edit4->setText(u"2单元"_qs);
  click(window.get(), "Button7");
  EXPECT_EQ(gridRows(3), (QStringList{u"一区|花园|1号楼|1单元"_qs, u"一区|花园|1号楼|2单元"_qs}));
  // Column 3 of the unit grid is headed 楼号.
  EXPECT_EQ(gridOf(3)->view()->model()->headerData(3, Qt::Horizontal).toString(), u"楼号"_qs);

  window->Edit4->clear();
  click(window.get(), "Button7");
  EXPECT_EQ(prompt.lastText(), u"请输入单元名称！！"_qs);
  // Three successful adds make three changes; the refusals and the empty-name warning emit none.
  EXPECT_EQ(changes->count(), 3);
}

TEST_P(AreasWindowTest, DeleteAsksFirstAndRemovesOnlyThePlace) {
  openTab(2);
  chooseRow(2, u"二区|花园|5号楼"_qs);
  // Only the next confirmation is answered no. The second press of Button6 has no scripted answer,
  // and the delete goes ahead.
  prompt.answerConfirm(false);
  click(window.get(), "Button6");
  EXPECT_EQ(prompt.texts(ScriptedPrompt::Kind::Confirm), QStringList{u"确实要删除吗？"_qs});
  EXPECT_EQ(gridRows(2), (QStringList{u"一区|花园|1号楼"_qs, u"二区|花园|5号楼"_qs}));
  EXPECT_EQ(changes->count(), 0);

  click(window.get(), "Button6");
  EXPECT_EQ(gridRows(2), QStringList{u"一区|花园|1号楼"_qs});
  EXPECT_EQ(changes->count(), 1);

  prompt.clear();
  openTab(0);
  chooseRow(0, u"二区"_qs);
  // Deleting a station asks the same question and removes only the station row.
  click(window.get(), "Button2");
  EXPECT_EQ(prompt.texts(), QStringList{u"确实要删除吗？"_qs});
  EXPECT_EQ(gridRows(0), QStringList{u"一区"_qs});
  openTab(1);
  EXPECT_EQ(gridRows(1), (QStringList{u"一区|花园"_qs, u"二区|花园"_qs}));  // its district stays
}

TEST_P(AreasWindowTest, DistrictDialogMovesTheDistrictAndStaysOpen) {
  openTab(1);
  chooseRow(1, u"一区|花园"_qs);
  click(window.get(), "Button9");
  auto* dialog = openDialog<TFxiugai_xiaoqv>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), u"修改小区信息"_qs);
  // Edit1 and Edit2 hold the district's current name and station, while Edit3 and ComboBox1 take
  // the new ones.
  EXPECT_EQ(dialog->Edit1->text(), u"花园"_qs);
  EXPECT_EQ(dialog->Edit2->text(), u"一区"_qs);
  EXPECT_EQ(dialog->Edit3->text(), u"花园"_qs);
  EXPECT_EQ(dialog->ComboBox1->currentText(), u"一区"_qs);

  choose(dialog->ComboBox1, u"二区"_qs);
  dialog->Edit3->setText(u"北苑"_qs);
  click(dialog, "Button1");
  EXPECT_EQ(prompt.texts(), QStringList{u"修改成功"_qs});
  EXPECT_TRUE(dialog->isVisible());
  // After a save the dialog stays open and its current-value fields move to the saved values, so a
  // second save starts from them.
  EXPECT_EQ(dialog->Edit1->text(), u"北苑"_qs);
  EXPECT_EQ(dialog->Edit2->text(), u"二区"_qs);
  EXPECT_EQ(customerArea(), u"二区|北苑"_qs);
  // The move also rewrites the unit records under the district's new station and name.
  EXPECT_EQ(db().scalar(u"select count(*) from 单元信息 where 供热站='二区' and 小区名称='北苑'"_qs).toInt(), 1);
  EXPECT_EQ(changes->count(), 1);

  click(dialog, "Button2");
  dropClosedWindows();
  EXPECT_EQ(gridRows(1), (QStringList{u"二区|北苑"_qs, u"二区|花园"_qs}));
}

TEST_P(AreasWindowTest, AFailedRenameSaysSoAndKeepsTheDialogOpen) {
  // With this table gone the rename's write fails. customerArea and the grid then show that none
  // of the rename was kept.
  db().exec(u"drop table 预收剩余表"_qs);
  chooseRow(0, u"一区"_qs);
  click(window.get(), "Button10");
  auto* dialog = openDialog<TFxiugai_gongrezhan>();
  ASSERT_NE(dialog, nullptr);
  dialog->Editg->setText(u"三区"_qs);
  click(dialog, "Button1");
  ASSERT_EQ(prompt.texts(ScriptedPrompt::Kind::Error).size(), 1);
  EXPECT_TRUE(prompt.lastText().startsWith(u"修改失败\n"_qs)) << prompt.lastText().toStdString();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(customerArea(), u"一区|花园"_qs);
  EXPECT_EQ(gridRows(0), (QStringList{u"一区"_qs, u"二区"_qs}));
}

TEST_P(AreasWindowTest, EnterInAFieldDoesItsOneThing) {
  // The sort number is saved, and no station dialog opens with it.
  chooseRow(0, u"二区"_qs);
  // Return in the sort-number field only saves the number: no dialog opens and no prompt appears.
  window->sortNumberEdit->setText(u"7"_qs);
  QTest::keyClick(window->sortNumberEdit, Qt::Key_Return);
  EXPECT_EQ(db().scalar(u"select 排序编号 from 区域 where 区域='二区'"_qs).toLongLong(), 7);
  EXPECT_EQ(openDialog<TFxiugai_gongrezhan>(), nullptr);
  EXPECT_TRUE(prompt.texts().isEmpty());

  // A name field adds its place, once: a taken name is refused exactly once.
  struct Case {
    int tab;
    QList<std::pair<QComboBox*, QString>> places;
    QLineEdit* field;
    QString taken, refusal, fresh, added;
  };
  const QString station = u"一区"_qs, district = u"花园"_qs, building = u"1号楼"_qs;
  // Each case gives the tab, the combo choices that set the parent place, the name field, a name
  // taken under that parent, its refusal, a fresh name and the grid row it adds.
  const Case cases[] = {
      {1, {{window->ComboBox1, station}}, window->Edit2, district, u"已有重复的小区设置！！"_qs, u"西苑"_qs,
       u"一区|西苑"_qs},
      {2, {{window->ComboBox2, station}, {window->ComboBox3, district}}, window->Edit3, building,
       u"已有重复的大楼设置！！"_qs, u"2号楼"_qs, u"一区|花园|2号楼"_qs},
      {3, {{window->ComboBox4, station}, {window->ComboBox5, district}, {window->ComboBox6, building}}, window->Edit4,
       u"1单元"_qs, u"已有重复的单元设置！！"_qs, u"2单元"_qs, u"一区|花园|1号楼|2单元"_qs},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    openTab(c.tab);
    for (const auto& [box, name] : c.places) choose(box, name);
    prompt.clear();
    c.field->setText(c.taken);
    // Both Return and Enter are tried. After the fresh name, the prompt list still holds only the
    // one refusal, so the add gave no second message.
    QTest::keyClick(c.field, Qt::Key_Return);
    EXPECT_EQ(prompt.texts(), QStringList{c.refusal});
    c.field->setText(c.fresh);
    QTest::keyClick(c.field, Qt::Key_Enter);
    EXPECT_EQ(prompt.texts(), QStringList{c.refusal});
    EXPECT_TRUE(gridRows(c.tab).contains(c.added)) << gridRows(c.tab).join(u' ').toStdString();
  }
  EXPECT_EQ(openDialog<TFxiugai_gongrezhan>(), nullptr);

  // On a focused button Enter presses that button.
  openTab(0);
  chooseRow(0, u"一区"_qs);
  // With the focus on Button10, Return presses it and opens the rename dialog for the chosen
  // station.
  window->Button10->setFocus();
  QTest::keyClick(window->Button10, Qt::Key_Return);
  auto* rename = openDialog<TFxiugai_gongrezhan>();
  ASSERT_NE(rename, nullptr);
  EXPECT_EQ(rename->Editw->text(), u"一区"_qs);
}

HC_ON_BOTH_ENGINES(AreasWindowTest);

}  // namespace
}  // namespace hc::test
