/*
 * Exercises TFmain, the main window, on the small company written by fillSmallCompany. It covers
 * the region tree, the household icon list with its grids and summary label, search, paging of
 * views longer than a page, menu entries and the modal windows they open, and the refresh after a
 * change made elsewhere. open() builds a fresh window and runs prepareAfterLogin before anything
 * else touches it. Session fields are read when the window is built, so tests that change them
 * call open() again. load() walks the tree by node names and loads the chosen node.
 */
#include "gui/mainwindow/main.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTableView>
#include <QTreeWidget>

#include "engine/core/session.h"
#include "engine/customers/household_view.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customers/dizhi_biangeng.h"
#include "gui/customers/shuxing_biangeng.h"
#include "gui/imports/qianfei_daoru.h"
#include "gui/imports/qinglan_huiyan_daoru.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

class MainWindowTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops when the base setup skipped or failed, before the company data is written.
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    actAsAdministrator();
    // Set before any window is opened, so the year combo comes up on 2026.
    session().dangqian_niandu = u"2026"_qs;
  }
  void TearDown() override {
    window_.reset();
    SchemaTest::TearDown();
  }
  TFmain& open() {
    // Replaces and destroys any window from an earlier open() in the same test.
    window_ = std::make_unique<TFmain>(dataModule());
    window_->prepareAfterLogin(false);
    return *window_;
  }
  // Selects the tree node at the given path of names below the root and loads it.
  void load(const QStringList& path) {
    QTreeWidgetItem* item = window_->TreeView1->topLevelItem(0);
    for (const QString& name : path) {
      QTreeWidgetItem* next = nullptr;
      // A name missing from the children makes ASSERT_NE return from load before anything is
      // loaded. When two children share a name, the later one wins.
      for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->text(0) == name) next = item->child(i);
      ASSERT_NE(next, nullptr) << name.toStdString();
      item = next;
    }
    window_->TreeView1->setCurrentItem(item);
    window_->loadSelectedNode();
  }
  // The icon index of every loaded household, in list order.
  QList<int> icons() {
    QList<int> out;
    for (int i = 0; i < window_->householdCount(); ++i) out.append(window_->householdIconIndex(i));
    return out;
  }

  test::ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> window_;
};

TEST_P(MainWindowTest, OpensMaximisedAndFitsTheSmallestSupportedScreen) {
  TFmain& w = open();
  // 1024 × 768 less a title bar and a task bar.
  const QSize room(1024, 768 - 80);
  // expandedTo takes the larger of the size hint and the explicit minimum in each direction. That
  // larger size must fit 1024 × 688, and so must the normal geometry once the window is maximised.
  const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
  EXPECT_LE(least.width(), room.width());
  EXPECT_LE(least.height(), room.height());
  w.show();
  EXPECT_TRUE(w.windowState().testFlag(Qt::WindowMaximized));
  EXPECT_LE(w.normalGeometry().width(), room.width());
  EXPECT_LE(w.normalGeometry().height(), room.height());
}

// The administrator sees both regions under the root. A region operator whose quanxian is 二区 sees
// only that region, and the district combo shrinks to an empty choice plus one district.
TEST_P(MainWindowTest, TreeForHeadquartersAndForARegionOperator) {
  TFmain& w = open();
  QTreeWidgetItem* root = w.TreeView1->topLevelItem(0);
  EXPECT_EQ(root->text(0), u"全部区域"_qs);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), u"一区"_qs);
  EXPECT_EQ(w.ComboBox2->count(), 4);  // an empty choice and three districts
  EXPECT_EQ(w.ComboBox1->currentText(), u"2026"_qs);
  EXPECT_EQ(w.findChild<QLabel*>(u"sb1Panel1"_qs)->text(), u"操作员：admin"_qs);

  session().quanxian = u"二区"_qs;
  session().xianshi_danyuan = u"是"_qs;
  TFmain& regional = open();
  root = regional.TreeView1->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->child(0)->text(0), u"二区"_qs);
  EXPECT_EQ(regional.ComboBox2->count(), 2);
}

TEST_P(MainWindowTest, LoadingANodeShowsEachPictureAndTheSummary) {
  TFmain& w = open();
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  // In address order: 张三 李四 王五 赵六 | 孙七 周八 吴九 郑十 钱一 冯二
  EXPECT_EQ(icons(), (QList<int>{0, 2, 3, 7, 6, 8, 5, 9, 1, 4}));
  EXPECT_EQ(w.DBGridEh1->rowCount(), 10);
  EXPECT_EQ(w.Label20->text(),
            u"总供热面积：610 总户数：10 其中已联网：4 未联网：1 停供：2 撤网：2 未签协议：1 总费用：15250"_qs);
  EXPECT_EQ(w.DBGridEh3->footerSum(u"总面积"_qs), Money::fromText(u"610"_qs));

  w.rbqianfei->setChecked(true);
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  // This status filter leaves the four owing households. Their icons 0, 7, 8 and 9 sit at
  // positions 0, 3, 5 and 7 of the full list: 张三, 赵六, 周八 and 郑十.
  EXPECT_EQ(icons(), (QList<int>{0, 7, 8, 9}));
  EXPECT_TRUE(w.Label20->text().contains(u"总户数：4 其中已联网：4"_qs));

  w.rbyijiao->setChecked(true);
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  ASSERT_EQ(w.householdCount(), 1);
  EXPECT_EQ(w.householdAddress(0), u"幸福小区 1号楼-1单元-102"_qs);

  w.rball->setChecked(true);
  // An empty path loads the root itself: all 13 households, after a warning that it may be slow.
  load({});
  EXPECT_EQ(w.householdCount(), 13);
  EXPECT_EQ(prompt_.lastText(), u"最顶层节点数据量比较大，显示速度会慢一些，请耐心等待。"_qs);
}

// A view longer than a page shows the first page and fetches the rest as it
// is scrolled, in the view's order, with the totals of the whole view from the
// start; a seventh of the added households have no floor (NULL).
TEST_P(MainWindowTest, AViewLongerThanAPageFetchesTheRestWhenScrolled) {
  // Two full pages plus 100 rows, so the view is longer than a page and cannot fit in the first
  // fetch.
  constexpr int kAdded = 2 * HouseholdPages::kWindowPage + 100;
  // A recursive query counts i from 1 to kAdded and writes one household per i. Every seventh
  // household gets a NULL floor, the area is a raw 500000, and the fee is i × 10000 in raw units.
  db().exec(u"with recursive n(i) as (select 1 union all select i + 1 from n where i < :n) "
            "insert into 客户资料 (客户类型, 客户地区, 小区名称, 大楼名称, 单元, 楼层, 房间号, 客户姓名, 联系地址, 当前状态, "
            "是否欠费, 供热面积, 热费金额) select '居民', '一区', '长街小区', '1号楼', '1单元', "
            "case when i % 7 = 0 then null else '1' end, cast(i as text), '住户' || cast(i as text), "
            "'长街小区 1号楼-' || cast(i as text), '使用', '否', 500000, i * 10000 from n"_qs,
            {{u"n"_qs, kAdded}});
  // The reference view for headquarters, the root, 2026 and every status. Its rows give the
  // expected order of addresses and the expected fee total.
  const ResultTable all =
      loadHouseholds(db(), u"总部"_qs, TreeNodePath{}, ViewYear{u"2026"_qs, false}, StatusFilter::All);
  ASSERT_EQ(all.rowCount(), 13 + kAdded);
  Money fee;
  QStringList addresses;
  for (const QVariantList& r : all.rows) {
    fee += Money::fromRaw(r.value(all.columnIndex(u"热费金额"_qs)).toLongLong());
    addresses.append(r.value(all.columnIndex(u"联系地址"_qs)).toString());
  }

  TFmain& w = open();
  w.show();
  load({});
  // Only the first page is loaded at first, in both the icon list and the grid.
  EXPECT_EQ(w.householdCount(), HouseholdPages::kWindowPage);
  EXPECT_EQ(w.DBGridEh1->rowCount(), HouseholdPages::kWindowPage);
  // The summary and the footer already count the whole view, not just the loaded page.
  EXPECT_TRUE(w.Label20->text().contains(u"总户数：%1 "_qs.arg(all.rowCount()))) << w.Label20->text().toStdString();
  EXPECT_EQ(w.DBGridEh1->footerSum(u"热费金额"_qs), fee);
  // Sorting a part would mislead: a title click waits until every row is there.
  w.DBGridEh1->biaoti_paixu(1);
  EXPECT_TRUE(w.DBGridEh1->sortColumn().isEmpty());

  // Each scroll to the bottom is followed by processEvents so that the fetch it triggers can run.
  // The loop stops once every row is there, or after ten tries.
  for (int scrolls = 0; scrolls < 10 && w.DBGridEh1->rowCount() < all.rowCount(); ++scrolls) {
    w.DBGridEh1->view()->scrollToBottom();
    QCoreApplication::processEvents();
  }
  ASSERT_EQ(w.DBGridEh1->rowCount(), all.rowCount());
  EXPECT_EQ(w.householdCount(), all.rowCount());  // the icon view shares the pages
  QStringList shown, listed;
  for (int row = 0; row < all.rowCount(); ++row) {
    shown.append(w.DBGridEh1->value(row, u"联系地址"_qs).toString());
    listed.append(w.householdAddress(row));
  }
  // The grid and the icon list must both follow the reference order exactly, including the rows
  // with a NULL floor.
  EXPECT_EQ(shown, addresses);
  EXPECT_EQ(listed, addresses);
  EXPECT_EQ(w.DBGridEh1->footerSum(u"热费金额"_qs), fee);
  w.DBGridEh1->biaoti_paixu(1);
  EXPECT_FALSE(w.DBGridEh1->sortColumn().isEmpty());
}

TEST_P(MainWindowTest, DetailShowsEachValueBesideItsCaptionAndTheArchivedYear) {
  TFmain& w = open();
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  w.selectHousehold(0);
  EXPECT_EQ(w.Label12->text(), u"张三"_qs);
  EXPECT_EQ(w.Label17->text(), u"80"_qs);  // 供热面积
  EXPECT_EQ(w.Label16->text(), u"25"_qs);  // 热费标准
  EXPECT_EQ(w.Label18->text(), u"2000"_qs);

  // Switching the year to 2025 and reloading shows that year's data: every household owes, and
  // names show as archived.
  w.ComboBox1->setCurrentText(u"2025"_qs);
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  EXPECT_EQ(icons(), QList<int>(10, 0));  // everybody owed in 2025
  w.selectHousehold(1);
  EXPECT_EQ(w.Label12->text(), u"李四(旧)"_qs);
}

// The typed text is bound as given: a quote in O'Neil finds its household. A lone % finds one
// household, not all 13, and an empty box lists all 13.
TEST_P(MainWindowTest, SearchBindsWhatIsTyped) {
  TFmain& w = open();
  w.Edit1->setText(u"O'Neil"_qs);
  w.CheckBox1->setChecked(true);
  w.Button1->click();
  ASSERT_EQ(w.householdCount(), 1);
  EXPECT_EQ(w.householdIconIndex(0), 2);

  w.Edit1->setText(u"%"_qs);
  w.CheckBox1->setChecked(false);
  w.Button1->click();
  ASSERT_EQ(w.householdCount(), 1);
  EXPECT_EQ(w.householdAddress(0), u"和平小区 A座-1单元-101"_qs);

  w.Edit1->clear();
  w.Button1->click();
  EXPECT_EQ(w.householdCount(), 13);
}

TEST_P(MainWindowTest, ARegionOperatorsSearchFindsOnlyItsRegion) {
  session().quanxian = u"二区"_qs;
  TFmain& w = open();
  // A region operator's search with an empty box returns exactly the households of its own region,
  // counted straight from the table.
  w.Button1->click();
  const int own = db().scalar(u"select count(*) from 客户资料 where 客户地区='二区'"_qs).toInt();
  ASSERT_GT(own, 0);
  EXPECT_EQ(w.householdCount(), own);
}

TEST_P(MainWindowTest, ShuaxinmainRedrawsTheHouseholdAfterAChange) {
  TFmain& w = open();
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  ASSERT_EQ(w.householdIconIndex(1), 2);
  // The change is made behind the window's back, and shuaxinmain with that address must redraw
  // only that household: 2 becomes 7 while household 0 stays 0.
  db().exec(u"update 客户资料 set 是否欠费='是', 当前状态='停供' where 联系地址=:a"_qs,
            {{u"a"_qs, w.householdAddress(1)}});
  w.shuaxinmain(w.householdAddress(1));
  EXPECT_EQ(w.householdIconIndex(1), 7);
  EXPECT_EQ(w.householdIconIndex(0), 0);  // others untouched
}

TEST_P(MainWindowTest, ChargingEntryAndHidingRules) {
  // With no charge year set, the title warns about it and the charging button is refused with a
  // prompt.
  session().dangqian_niandu.clear();
  TFmain& w = open();
  EXPECT_TRUE(w.windowTitle().contains(u"您还没有设置当前收费年度"_qs));
  w.toolButton(u"SpeedButton2"_qs)->click();
  EXPECT_EQ(prompt_.lastText(), u"您还未进行当前年度设置！！"_qs);

  session().dangqian_niandu = u"2026"_qs;
  w.item(u"N7"_qs)->trigger();
  EXPECT_EQ(prompt_.lastText(), u"请先选择客户"_qs);

  EXPECT_FALSE(w.item(u"N48"_qs)->isVisible());  // only for the firm that needs it
  EXPECT_TRUE(w.header(u"N27"_qs)->menuAction()->isVisible());
  // A different company name and a special-requirement setting swap which menus show: N27 is
  // hidden, N48 appears, and N38, N49 and N48 each open their modal windows.
  session().gongsi_jiancheng = u"别家"_qs;
  session().teshu_yaoqiu = u"青澜汇岩热力"_qs;
  TFmain& other = open();
  EXPECT_FALSE(other.header(u"N27"_qs)->menuAction()->isVisible());
  EXPECT_TRUE(other.item(u"N48"_qs)->isVisible());
  EXPECT_TRUE(test::onModal<TFdizhi_biangeng>([&] { other.item(u"N38"_qs)->trigger(); }, [](TFdizhi_biangeng&) {}));
  EXPECT_TRUE(test::onModal<TFqianfei_daoru>([&] { other.item(u"N49"_qs)->trigger(); }, [](TFqianfei_daoru&) {}));
  EXPECT_TRUE(test::onModal<TFqinglan_huiyan_daoru>([&] { other.item(u"N48"_qs)->trigger(); },
                                                    [](TFqinglan_huiyan_daoru&) {}));
}

TEST_P(MainWindowTest, RemarkingOwingCustomers) {
  TFmain& w = open();
  // Adds a 2026 arrears row for 李四's address, so remarking owing customers must switch that
  // customer's flag to 是.
  db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 欠费金额) values (:a, '2026', '供暖年费', 1)"_qs,
            {{u"a"_qs, u"幸福小区 1号楼-1单元-102"_qs}});
  const auto flag = [&] { return db().scalar(u"select 是否欠费 from 客户资料 where 客户姓名='李四'"_qs).toString(); };
  const QString before = flag();
  ASSERT_NE(before, u"是"_qs);
  // It asks first, saying what it changes; a no changes nothing.
  prompt_.answerConfirm(false);
  w.item(u"N33"_qs)->trigger();
  ASSERT_EQ(prompt_.messages().size(), 1);
  EXPECT_EQ(prompt_.messages().first().kind, test::ScriptedPrompt::Kind::Confirm);
  EXPECT_TRUE(prompt_.lastText().contains(u"标记为“欠费”"_qs));
  EXPECT_EQ(flag(), before);
  // Run again, the remark goes through, ends with a completion prompt and sets the flag.
  w.item(u"N33"_qs)->trigger();
  EXPECT_EQ(prompt_.lastText(), u"升级完毕"_qs);
  EXPECT_EQ(flag(), u"是"_qs);
}

TEST_P(MainWindowTest, BackupOnTheServerWritesAFileOnTheWorkstation) {
  TFmain& w = open();
  // Only the server engine is checked; the file must begin with PGDMP, the header of a pg_dump
  // custom-format archive.
  if (engine() == DbEngine::SQLite) return;  // standalone: the data management window
  const QString file = testDatabase().folder() + u"/备份.backup"_qs;
  prompt_.answerFile(file);
  w.item(u"N24"_qs)->trigger();
  EXPECT_EQ(prompt_.lastText(), u"备份成功！！"_qs);
  QFile dump(file);
  ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
  EXPECT_EQ(dump.read(5), QByteArray("PGDMP"));
}

TEST_P(MainWindowTest, ExitQuestionCancelKeepsTheWindowOpen) {
  TFmain& w = open();
  w.show();
  // A "no" to the exit question cancels the close; the following "yes" lets the window close.
  prompt_.answerConfirm(false);
  w.close();
  EXPECT_EQ(prompt_.lastText(), u"确实要退出吗？"_qs);
  EXPECT_TRUE(w.isVisible());
  prompt_.answerConfirm(true);
  w.close();
  EXPECT_FALSE(w.isVisible());
}

TEST_P(MainWindowTest, AFailedTreeRefreshAsksToReconnectAndTriesAgain) {
  TFmain& w = open();
  // Renaming the 区域 table makes the tree query fail. The window offers to reconnect, and the
  // scripted "yes" makes it try once more, which fails again and ends in an error message.
  db().exec(u"alter table 区域 rename to 区域旧"_qs);
  prompt_.answerConfirm(true);
  w.rebuildTree();
  EXPECT_TRUE(prompt_.texts().contains(u"连接服务器超时，是否重新连接？"_qs));
  EXPECT_EQ(prompt_.messages().last().kind, test::ScriptedPrompt::Kind::Error);  // the second try failed too
  // With the table name restored, the same rebuild succeeds and shows both regions again.
  db().exec(u"alter table 区域旧 rename to 区域"_qs);
  w.rebuildTree();
  EXPECT_EQ(w.TreeView1->topLevelItem(0)->childCount(), 2);
}

// Moves the customer at `from` to `to` in an address-change window that is showing.
void changeAddress(TFdizhi_biangeng& change, const QString& from, const QString& to) {
  // Sets the old and new addresses, then presses Button2 to apply the change.
  change.setAddresses(from, to);
  change.findChild<QPushButton*>(u"Button2"_qs)->click();
}

TEST_P(MainWindowTest, AnAddressChangeShowsInTheHouseholdsAndKeepsTheSelection) {
  TFmain& w = open();
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  w.selectHousehold(1);
  const QString first = w.householdAddress(1);
  const QString second = u"幸福小区 1号楼-1单元-902"_qs;
  const QString third = u"幸福小区 1号楼-1单元-903"_qs;

  ASSERT_TRUE(test::onModal<TFdizhi_biangeng>([&] { w.item(u"N38"_qs)->trigger(); },
                                               [&](TFdizhi_biangeng& change) { changeAddress(change, first, second); }));
  // After the change the list keeps its ten households; the moved one stays in place, stays
  // selected, and is shown in the detail group.
  EXPECT_EQ(w.householdCount(), 10);
  EXPECT_EQ(w.householdAddress(1), second);
  EXPECT_EQ(w.selectedAddress(), second);
  EXPECT_EQ(w.Label15->text(), second);  // the detail group shows the moved household

  // The same through the customer list's popup entry, after a search.
  w.Edit1->setText(u"李四"_qs);
  w.Button1->click();
  w.selectHousehold(0);
  // The list's Button5 is pressed first, then its grid is searched for the moved address before N1
  // opens a nested address-change window. The main window must follow this second move too, ending
  // with exactly two completion prompts.
  ASSERT_TRUE(test::onModal<Tkehu_list>([&] { w.item(u"N3"_qs)->trigger(); }, [&](Tkehu_list& list) {
    list.findChild<QPushButton*>(u"Button5"_qs)->click();
    auto* grid = list.findChild<DataGrid*>(u"DBGrid1"_qs);
    for (int row = 0; row < grid->rowCount(); ++row)
      if (grid->value(row, u"联系地址"_qs).toString() == second) grid->setCurrentRow(row);
    EXPECT_TRUE(test::onModal<TFdizhi_biangeng>([&] { list.findChild<QAction*>(u"N1"_qs)->trigger(); },
                                                [&](TFdizhi_biangeng& change) { changeAddress(change, second, third); }));
  }));
  ASSERT_EQ(w.householdCount(), 1);
  EXPECT_EQ(w.householdAddress(0), third);
  EXPECT_EQ(w.selectedAddress(), third);
  EXPECT_EQ(prompt_.texts(), (QStringList{u"地址变更完毕"_qs, u"地址变更完毕"_qs}));
}

TEST_P(MainWindowTest, AStationRenameRebuildsTheTreeAndFollowsTheChosenNode) {
  TFmain& w = open();
  load({u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs});
  w.selectHousehold(2);
  const QString selected = w.householdAddress(2);
  prompt_.clear();

  // Renames the station 一区 to 东区 in bulk. The prompts must be exactly the confirm and the done
  // message, with no top-node warning.
  ASSERT_TRUE(test::onModal<TFshuxing_biangeng>([&] { w.item(u"N39"_qs)->trigger(); }, [&](TFshuxing_biangeng& rename) {
    rename.findChild<QLineEdit*>(u"Edit7"_qs)->setText(u"一区"_qs);
    rename.findChild<QLineEdit*>(u"Edit8"_qs)->setText(u"东区"_qs);
    rename.findChild<QPushButton*>(u"Button7"_qs)->click();
  }));
  EXPECT_EQ(prompt_.texts(), (QStringList{u"确实要成批修改吗？"_qs, u"修改完毕"_qs}));  // no top-node warning
  // The rebuilt tree puts 东区 in place of 一区, the current node is still 1号楼 below it, and the same
  // household stays selected.
  QTreeWidgetItem* root = w.TreeView1->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(0), u"东区"_qs);
  QTreeWidgetItem* current = w.TreeView1->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), u"1号楼"_qs);
  EXPECT_EQ(current->parent()->parent()->text(0), u"东区"_qs);
  EXPECT_EQ(w.householdCount(), 10);
  EXPECT_EQ(w.selectedAddress(), selected);
  EXPECT_EQ(w.Label10->text(), u"东区"_qs);
}

HC_ON_BOTH_ENGINES(MainWindowTest);

}  // namespace
}  // namespace hc
