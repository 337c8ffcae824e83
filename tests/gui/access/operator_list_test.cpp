/*
 * These tests cover the operator list window, Tcaozuoyuan_list, on both engines. The window shows
 * one top-level tree node per operator, each with six category children. Choosing category N fills
 * the check list clb with that category's functions, ticked from column rightN. Each tick or
 * untick writes the whole column back. Button4 deletes the chosen operator, and Button1 and
 * Button2 open a Tcaozuoyuan_add dialog as a child of the list. SetUp adds 张三 before the list is
 * created, so the tree starts with admin and 张三.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "gui/access/caozuoyuan_add.h"
#include "gui/access/caozuoyuan_list.h"
#include "operator_fixture.h"

namespace hc::test {
namespace {

// Category N in this order maps to rights column N; the cases below show 2. 业务管理 mapping to column
// 2.
const QStringList kCategoryNodes{u"1. 基础数据"_qs, u"2. 业务管理"_qs, u"3. 查询统计"_qs,
                                 u"4. 系统设置"_qs, u"5. 数据管理"_qs, u"6. 帮助"_qs};

class OperatorListTest : public OperatorWindowTest {
 protected:
  void SetUp() override {
    OperatorWindowTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    zhang = existingOperator(u"张三"_qs, u"abc"_qs);
    list = std::make_unique<Tcaozuoyuan_list>(db());
    list->show();
    tree = control<QTreeWidget>(list.get(), "TreeView1");
    clb = control<QListWidget>(list.get(), "clb");
  }

  QStringList operatorNodes() const {
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) names.append(tree->topLevelItem(i)->text(0));
    return names;
  }

  // Matches the operator's text exactly and uses the first match. It returns null when there is no
  // such operator, or when it has no child with that category text.
  QTreeWidgetItem* node(const QString& user, const QString& category = {}) const {
    const QList<QTreeWidgetItem*> found = tree->findItems(user, Qt::MatchExactly);
    if (found.isEmpty()) return nullptr;
    if (category.isEmpty()) return found.first();
    for (int i = 0; i < found.first()->childCount(); ++i)
      if (found.first()->child(i)->text(0) == category) return found.first()->child(i);
    return nullptr;
  }

  // Setting the current item is what makes the list refill clb and the labels, as a click would.
  void choose(const QString& user, const QString& category = {}) {
    QTreeWidgetItem* item = node(user, category);
    ASSERT_NE(item, nullptr) << user.toStdString() << " " << category.toStdString();
    tree->setCurrentItem(item);
  }

  QList<bool> ticks() const {
    QList<bool> out;
    for (int i = 0; i < clb->count(); ++i) out.append(clb->item(i)->checkState() == Qt::Checked);
    return out;
  }

  // column is 1-based, like the right1..right6 names, hence the minus one. The operator must
  // exist.
  QString rightColumn(const QString& user, int column) { return findOperator(db(), user).value().rights[column - 1]; }

  Tcaozuoyuan_add* openDialog() { return list->findChild<Tcaozuoyuan_add*>(); }

  // Closed dialogs go away through deferred deletion. Dispatching the pending DeferredDelete
  // events lets openDialog return null once a dialog has closed.
  static void dropClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  qint64 zhang = 0;
  std::unique_ptr<Tcaozuoyuan_list> list;
  QTreeWidget* tree = nullptr;
  QListWidget* clb = nullptr;
};

TEST_P(OperatorListTest, TreeHasANodePerOperatorWithTheSixCategories) {
  EXPECT_EQ(list->windowTitle(), u"操作员列表"_qs);
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"张三"_qs}));
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    QStringList children;
    for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) children.append(tree->topLevelItem(i)->child(j)->text(0));
    EXPECT_EQ(children, kCategoryNodes);
  }
  EXPECT_FALSE(control<QLabel>(list.get(), "Label2")->isVisible());
  EXPECT_FALSE(control<QLabel>(list.get(), "Label3")->isVisible());

  // Rows added elsewhere show up when the list is shown again.
  list->hide();
  // The list rereads the operators each time it is shown, so a row added while it is hidden
  // appears.
  existingOperator(u"王五"_qs, u"1"_qs);
  list->show();
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"张三"_qs, u"王五"_qs}));
}

// The 查询统计 category has six functions, but right3 gives only three characters. Positions 1 to 3
// read 0, 1, 0, and positions 4 to 6 have no character, so they count as ticked: {false, true,
// false, true, true, true}.
TEST_P(OperatorListTest, CategoryNodeShowsTheFunctionsTickedFromTheRightString) {
  // Written by another program: too short, so the missing positions read as granted.
  db().exec(u"update 登陆 set right3='010' where id=:id"_qs, {{u"id"_qs, zhang}});
  choose(u"张三"_qs, u"3. 查询统计"_qs);
  ASSERT_EQ(clb->count(), 6);
  EXPECT_EQ(clb->item(0)->text(), u"收费明细查询"_qs);
  EXPECT_EQ(clb->item(5)->text(), u"历史欠费查询"_qs);
  EXPECT_EQ(ticks(), (QList<bool>{false, true, false, true, true, true}));
  EXPECT_EQ(control<QLabel>(list.get(), "Label2")->text(), u"right3"_qs);
  EXPECT_EQ(control<QLabel>(list.get(), "Label3")->text(), u"张三"_qs);
}

// Columns start as 20 '1' characters. A tick rewrites a column with exactly one character per
// function in its category. Unticking position 3 of the eight 业务管理 functions gives "11011111".
// Category 1 has 16 functions and category 6 has 2. Columns never touched, such as 张三's column 3
// and admin's column 2, keep their 20 characters.
TEST_P(OperatorListTest, EveryTickRewritesTheColumnWithOneCharacterPerFunction) {
  struct Case {
    QString category;
    int column, position;
    Qt::CheckState state;
    QString expected;
  };
  for (const Case& c : {
           Case{u"2. 业务管理"_qs, 2, 3, Qt::Unchecked, u"11011111"_qs},
           Case{u"2. 业务管理"_qs, 2, 3, Qt::Checked, u"11111111"_qs},
           Case{u"1. 基础数据"_qs, 1, 1, Qt::Unchecked, u"0111111111111111"_qs},
           Case{u"6. 帮助"_qs, 6, 2, Qt::Unchecked, u"10"_qs},
       }) {
    SCOPED_TRACE(c.category.toStdString());
    choose(u"张三"_qs, c.category);
    clb->item(c.position - 1)->setCheckState(c.state);
    EXPECT_EQ(rightColumn(u"张三"_qs, c.column), c.expected);
  }
  EXPECT_EQ(rightColumn(u"张三"_qs, 3), QString(20, u'1'));
  EXPECT_EQ(rightColumn(u"admin"_qs, 2), QString(20, u'1'));
  EXPECT_TRUE(prompt.texts().isEmpty());
}

// The session user is admin, so deleting admin is refused without a confirmation. A declined
// confirmation keeps 张三. Button4 on a category node does nothing. The prompt's default answer then
// lets the delete go through and removes the node.
TEST_P(OperatorListTest, DeleteRefusesYourselfAndAsksBeforeRemovingAnother) {
  choose(u"admin"_qs);
  click(list.get(), "Button4");
  EXPECT_EQ(prompt.texts(), QStringList{u"不能删除自己"_qs});
  EXPECT_TRUE(findOperator(db(), u"admin"_qs));

  prompt.clear();
  prompt.answerConfirm(false);
  choose(u"张三"_qs);
  click(list.get(), "Button4");
  EXPECT_EQ(prompt.texts(ScriptedPrompt::Kind::Confirm), QStringList{u"确实要删除吗？"_qs});
  EXPECT_TRUE(findOperator(db(), u"张三"_qs));
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"张三"_qs}));

  prompt.clear();
  choose(u"张三"_qs, u"2. 业务管理"_qs);
  click(list.get(), "Button4");  // a category node is no operator
  EXPECT_TRUE(prompt.texts().isEmpty());

  choose(u"张三"_qs);
  click(list.get(), "Button4");
  EXPECT_EQ(prompt.texts(), QStringList{u"确实要删除吗？"_qs});
  EXPECT_FALSE(findOperator(db(), u"张三"_qs));
  EXPECT_EQ(operatorNodes(), QStringList{u"admin"_qs});
}

// Position 2 of the three 系统设置 functions is 权限管理. Once 张三's column is "101", admin is the only
// holder. Unticking admin's then warns and leaves the column unchanged. The tick is restored only
// after queued events run, hence processEvents.
TEST_P(OperatorListTest, TheLastRightsManagerCannotLoseTheRight) {
  const QString category = u"4. 系统设置"_qs;
  choose(u"张三"_qs, category);
  clb->item(1)->setCheckState(Qt::Unchecked);  // 权限管理, while admin keeps it
  EXPECT_EQ(rightColumn(u"张三"_qs, 4), u"101"_qs);
  EXPECT_TRUE(prompt.texts().isEmpty());

  choose(u"admin"_qs, category);
  clb->item(1)->setCheckState(Qt::Unchecked);
  ASSERT_EQ(prompt.texts(ScriptedPrompt::Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt.lastText().contains(u"权限管理"_qs)) << prompt.lastText().toStdString();
  EXPECT_EQ(rightColumn(u"admin"_qs, 4), QString(20, u'1'));
  QCoreApplication::processEvents();
  EXPECT_EQ(ticks(), (QList<bool>{true, true, true}));  // the refused untick is undone

  // Nor can another administrator delete it.
  prompt.clear();
  // Even with 张三 as the session user, so this is not a self-delete, removing the last holder of
  // the right is refused.
  session().yonghuming = u"张三"_qs;
  choose(u"admin"_qs);
  click(list.get(), "Button4");
  ASSERT_EQ(prompt.texts(ScriptedPrompt::Kind::Warning).size(), 1);
  EXPECT_TRUE(prompt.lastText().contains(u"权限管理"_qs)) << prompt.lastText().toStdString();
  EXPECT_TRUE(findOperator(db(), u"admin"_qs));
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"张三"_qs}));
}

// A new dialog has no operatorId, and saving it adds a node at the end. Editing passes the chosen
// operator's id. After a rename, the node keeps its place, so 李四 sits between admin and 王五. Cancel
// closes the dialog without changing the tree.
TEST_P(OperatorListTest, NewAndEditOpenTheDialogAndTheTreeFollows) {
  click(list.get(), "Button1");
  Tcaozuoyuan_add* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), u"操作员添加"_qs);
  EXPECT_FALSE(dialog->operatorId());
  control<QLineEdit>(dialog, "Edit1")->setText(u"王五"_qs);
  control<QLineEdit>(dialog, "Edit2")->setText(u"1"_qs);
  control<QLineEdit>(dialog, "Edit3")->setText(u"1"_qs);
  click(dialog, "Button1");
  dropClosedWindows();
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"张三"_qs, u"王五"_qs}));

  choose(u"张三"_qs, u"1. 基础数据"_qs);
  click(list.get(), "Button2");  // 修改 on a category node does nothing
  EXPECT_EQ(openDialog(), nullptr);

  choose(u"张三"_qs);
  click(list.get(), "Button2");
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->operatorId(), zhang);
  control<QLineEdit>(dialog, "Edit1")->setText(u"李四"_qs);
  click(dialog, "Button1");
  dropClosedWindows();
  EXPECT_EQ(prompt.texts(), QStringList{u"修改完毕"_qs});
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"李四"_qs, u"王五"_qs}));

  choose(u"李四"_qs);
  click(list.get(), "Button2");
  click(openDialog(), "Button2");  // 取消
  dropClosedWindows();
  EXPECT_EQ(openDialog(), nullptr);
  EXPECT_EQ(operatorNodes(), (QStringList{u"admin"_qs, u"李四"_qs, u"王五"_qs}));
}

HC_ON_BOTH_ENGINES(OperatorListTest);

}  // namespace
}  // namespace hc::test
