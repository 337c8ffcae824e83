/*
 * Drives the customer list window while 2026 is current. It covers opening rights and choices,
 * cascading filters, the station restriction, picker modes, the customer editor, the discount
 * import, deletes in the current and archive tabs, workbook exports with the area summary, and the
 * main window entries that open the list. SetUp fills the small company as administrator and swaps
 * the workbook opener for a lambda that only returns true. TearDown restores that opener after
 * destroying the window. Modal windows opened by the list are handled with onModal, which runs an
 * action and inspects the dialog once it shows. ScriptedPrompt answers file and confirmation
 * prompts in advance and records every text shown.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "engine/core/session.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/customers/kehu_add.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/modal_poll.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

class CustomerListWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    // The previous opener is kept so TearDown can put it back. An export that asks to open its
    // file gets no further than this lambda.
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
  }
  void TearDown() override {
    window_.reset();
    // The window is destroyed first, so nothing left from the test still reaches the lambda once
    // the opener is restored.
    setWorkbookOpener(previousOpener_);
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
  void click(const char* button) { child<QPushButton>(button)->click(); }
  QComboBox* combo(const char* name) { return child<QComboBox>(name); }
  DataGrid* grid(const char* name) { return child<DataGrid>(name); }
  QStringList names(const char* gridName) {
    DataGrid* g = grid(gridName);
    QStringList out;
    for (int row = 0; row < g->rowCount(); ++row) out.append(g->value(row, u"客户姓名"_qs).toString());
    return out;
  }
  // Makes the row of that customer current in the grid; its index.
  int choose(const char* gridName, const QString& name) {
    DataGrid* g = grid(gridName);
    for (int row = 0; row < g->rowCount(); ++row)
      if (g->value(row, u"客户姓名"_qs).toString() == name) {
        // setCurrentRow makes the row current rather than selected, which is what the edit and
        // delete buttons act on.
        g->setCurrentRow(row);
        return row;
      }
    // A missing name records a failure and returns -1, so the caller's next step fails visibly.
    ADD_FAILURE() << name.toStdString();
    return -1;
  }
  void doubleClick(const char* gridName, int row) {
    QTableView* view = grid(gridName)->view();
    // Before layout, visualRect may be empty; the assertion stops the test instead of clicking at
    // an invalid point.
    QCoreApplication::processEvents();  // let the shown window lay out its grid
    const QRect cell = view->visualRect(view->model()->index(row, 1));
    ASSERT_TRUE(cell.isValid());
    test::doubleClick(view->viewport(), cell.center());
  }

  // Runs `act`, which opens the customer window modally, and closes that
  // window as soon as it shows; the address it showed.
  QString editorAddressOn(const std::function<void()>& act) {
    // The placeholder stays when no Tkehu_add shows, so a comparison against a real address then
    // fails with a readable value.
    QString address = u"(not opened)"_qs;
    onModal<Tkehu_add>(act, [&](Tkehu_add& editor) {
      address = editor.DBEdit7->text();
      editorAddressEnabled_ = editor.DBEdit7->isEnabled();
    });
    return address;
  }

  ScriptedPrompt prompt_;
  bool editorAddressEnabled_ = false;
  std::unique_ptr<Tkehu_list> window_;
  WorkbookOpener previousOpener_;
};

TEST_P(CustomerListWindowTest, OpeningSetsCaptionRightsAndChoices) {
  session().right1 = u"1111110011111111"_qs;  // positions 7 and 8 denied
  session().right2 = u"11011111"_qs;          // position 3 denied
  Tkehu_list& w = open();
  EXPECT_EQ(w.windowTitle(), u"2026年度客户资料"_qs);
  EXPECT_TRUE(w.isMaximized());
  EXPECT_EQ(child<QTabWidget>("PageControl1")->currentWidget(), child<QWidget>("TabSheet1"));
  EXPECT_FALSE(child<QPushButton>("Button24")->isVisible());
  EXPECT_FALSE(child<QPushButton>("Button7")->isVisible());
  for (const char* denied : {"Button4", "Button2", "Button14", "Button12", "Button15", "Button18"})
    EXPECT_FALSE(child<QPushButton>(denied)->isEnabled()) << denied;
  for (const char* granted : {"Button1", "Button6", "Button11", "Button20", "Button23"})
    EXPECT_TRUE(child<QPushButton>(granted)->isEnabled()) << granted;
  // Three entries: the empty choice plus the two stations 一区 and 二区.
  EXPECT_EQ(combo("ComboBox1")->count(), 3);  // an empty choice and two stations
  // Only 2025 is listed in ComboBox8, while ComboBox18 starts at the current 2026.
  EXPECT_EQ(combo("ComboBox8")->itemText(0), u"2025"_qs);
  EXPECT_EQ(combo("ComboBox8")->count(), 1);
  EXPECT_EQ(combo("ComboBox18")->currentText(), u"2026"_qs);
  EXPECT_FALSE(child<QWidget>("GroupBox4")->isVisible());  // standalone: no duplicate notice
  EXPECT_EQ(child<QLabel>("Label5")->text(), u"查询结果：共有0条数据符合条件"_qs);

  // Denied editing is not reached through the pop-up or a double-click either.
  click("Button5");
  // A modal editor opened here would block the test. The test finishing with no prompt shows that
  // neither the pop-up action nor the double-click reached the editor.
  child<QAction>("N3")->trigger();
  doubleClick("DBGrid1", 0);
  EXPECT_TRUE(prompt_.texts().isEmpty());

  // The window is rebuilt after the session year is cleared, which brings the between-years
  // caption and shows Button25.
  window_.reset();
  session().dangqian_niandu.clear();
  Tkehu_list& between = open();
  EXPECT_EQ(between.windowTitle(), u"客户资料-当前无年度，请整理后创建新年度做为新年度的客户资料"_qs);
  EXPECT_TRUE(child<QPushButton>("Button25")->isVisible());
}

TEST_P(CustomerListWindowTest, FiltersCascadeAndCount) {
  open();
  QComboBox* station = combo("ComboBox1");
  station->setCurrentIndex(station->findText(u"一区"_qs));
  // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so it is
  // emitted here to make ComboBox2 load the districts of 一区.
  Q_EMIT station->activated(station->currentIndex());
  EXPECT_EQ(combo("ComboBox2")->count(), 2);
  EXPECT_TRUE(combo("ComboBox2")->currentText().isEmpty());
  click("Button5");
  // 12 of the 13 customers belong to 一区; 陈一 is the only one in 二区.
  EXPECT_EQ(child<QLabel>("Label5")->text(), u"查询结果：共有12条记录符合条件"_qs);

  combo("ComboBox6")->setEditText(u"占网"_qs);
  click("Button5");
  EXPECT_EQ(names("DBGrid1"), (QStringList{u"孙七"_qs, u"周八"_qs}));
  // The 是否欠费 column shows for the 占网 status but is hidden when searching for 欠费.
  EXPECT_TRUE(grid("DBGrid1")->visibleColumns().contains(u"是否欠费"_qs));
  combo("ComboBox6")->setEditText(u"欠费"_qs);
  click("Button5");
  EXPECT_FALSE(grid("DBGrid1")->visibleColumns().contains(u"是否欠费"_qs));
  // The five owing customers of 一区: 110 + 80 + 70 + 60 + 50 = 370.
  EXPECT_EQ(grid("DBGrid1")->footerText(u"供热面积"_qs), u"370"_qs);  // the five owing of 一区

  combo("ComboBox6")->setEditText(QString());
  // The % in the text is matched literally, so only O'Neil is found. Below, a lone % in ComboBox3
  // finds only 百分%之 instead of every row.
  child<QLineEdit>("Edit1")->setText(u"K%11"_qs);
  click("Button5");
  EXPECT_EQ(names("DBGrid1"), QStringList{u"O'Neil"_qs});
  child<QLineEdit>("Edit1")->clear();
  combo("ComboBox3")->setEditText(u"%"_qs);
  click("Button5");
  EXPECT_EQ(names("DBGrid1"), QStringList{u"百分%之"_qs});
}

TEST_P(CustomerListWindowTest, AStationOperatorSeesOnlyHisStation) {
  // A station name in quanxian locks the station box to that station.
  session().quanxian = u"二区"_qs;
  open();
  QComboBox* station = combo("ComboBox1");
  EXPECT_FALSE(station->isEnabled());
  EXPECT_EQ(station->currentText(), u"二区"_qs);
  EXPECT_EQ(combo("ComboBox2")->count(), 1);  // 光明小区
  // The search stays within 二区 even after the station box is emptied.
  station->setEditText(QString());           // even with the box emptied
  click("Button5");
  EXPECT_EQ(names("DBGrid1"), QStringList{u"陈一"_qs});
}

TEST_P(CustomerListWindowTest, PickerModesHandBackTheAddressAndClose) {
  Tkehu_list& w = open();
  // In the 交费 mode a double-click emits customerChosen with the address, stores the chosen address
  // and row, hides the window and accepts it.
  w.setSelectionMode(u"交费"_qs);
  click("Button5");
  QSignalSpy chosen(&w, &Tkehu_list::customerChosen);
  doubleClick("DBGrid1", choose("DBGrid1", u"王五"_qs));
  ASSERT_EQ(chosen.size(), 1);
  EXPECT_EQ(chosen[0][0].toString(), u"幸福小区 1号楼-1单元-201"_qs);
  EXPECT_EQ(w.chosenAddress(), u"幸福小区 1号楼-1单元-201"_qs);
  EXPECT_EQ(w.chosenRow().value(u"客户姓名"_qs).toString(), u"王五"_qs);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.result(), QDialog::Accepted);

  w.show();
  // An unknown mode neither picks nor edits, so the window stays visible.
  w.setSelectionMode(u"别的"_qs);  // an unknown mode: nothing happens
  doubleClick("DBGrid1", 0);
  EXPECT_TRUE(w.isVisible());
  w.setSelectionMode(QString());  // browsing: a double-click edits
  const QString first = grid("DBGrid1")->value(0, u"联系地址"_qs).toString();
  EXPECT_EQ(editorAddressOn([&] { doubleClick("DBGrid1", 0); }), first);
  EXPECT_TRUE(w.isVisible());
}

TEST_P(CustomerListWindowTest, NewAndEditOpenTheCustomerWindowOnTheChosenRow) {
  open();
  click("Button5");
  const int row = choose("DBGrid1", u"王五"_qs);
  // Button2 opens the editor on the current row with the address disabled. Button1 opens an empty,
  // editable address.
  EXPECT_EQ(editorAddressOn([&] { click("Button2"); }), grid("DBGrid1")->value(row, u"联系地址"_qs).toString());
  EXPECT_FALSE(editorAddressEnabled_);  // the key of an existing customer is changed only by the address change
  EXPECT_EQ(editorAddressOn([&] { click("Button1"); }), QString());
  EXPECT_TRUE(editorAddressEnabled_);
}

TEST_P(CustomerListWindowTest, ThePopupOpensTheDiscountImport) {
  open();
  click("Button5");
  QAction* excel = child<QAction>("EXCEL1");
  ASSERT_NE(excel, nullptr);
  EXPECT_EQ(excel->text(), u"用EXCEL导入优惠和减免数据"_qs);
  QString shown;
  ASSERT_TRUE(onModal<QDialog>([&] { excel->trigger(); },
                               [&](QDialog& d) {
                                 // Joining the object name and the title with | lets one
                                 // comparison check both.
                                 shown = d.objectName() + u'|' + d.windowTitle();
                                 auto* apply = d.findChild<QPushButton*>(u"Button2"_qs);
                                 ASSERT_NE(apply, nullptr);
                                 EXPECT_EQ(apply->text(), u"开始从临时表生成正式收费记录"_qs);
                                 EXPECT_NE(d.findChild<DataGrid*>(u"DBGridEh1"_qs), nullptr);
                               }));
  EXPECT_EQ(shown, u"TFyouhui_daoru|优惠信息导入"_qs);
  EXPECT_TRUE(prompt_.texts().isEmpty()) << prompt_.texts().join(u" | "_qs).toStdString();
}

TEST_P(CustomerListWindowTest, DeleteAsksRefusesThePaidAndLogs) {
  open();
  click("Button5");
  // 李四 has paid for 2026. The confirmation is asked first, and only then is the delete refused.
  choose("DBGrid1", u"李四"_qs);  // paid this year
  click("Button4");
  EXPECT_EQ(prompt_.texts(Kind::Confirm).last(), u"如果删除该客户，该客户对应的所有信息将全部丢失，确实删除该客户吗？"_qs);
  EXPECT_EQ(prompt_.lastText(), u"该客户2026年度已经收费，不能删除"_qs);

  choose("DBGrid1", u"张三"_qs);
  prompt_.answerConfirm(false);
  click("Button4");
  // The cancel leaves all 13 rows in place.
  EXPECT_EQ(grid("DBGrid1")->rowCount(), 13);

  choose("DBGrid1", u"张三"_qs);
  click("Button4");
  EXPECT_FALSE(names("DBGrid1").contains(u"张三"_qs));
  EXPECT_EQ(child<QLabel>("Label5")->text(), u"查询结果：共有12条记录符合条件"_qs);
  EXPECT_EQ(db().scalar(u"select 备注 from 运行日志 where 行为='单一删除客户资料'"_qs).toString(),
            u"地址:幸福小区 1号楼-1单元-101,年度:2026"_qs);

  // The archive tab deletes the chosen year's row.
  child<QCheckBox>("CheckBox1")->setChecked(true);
  // With CheckBox1 set, Button10 searches the archive tab, which lists 13 rows. Deleting 陈一(旧)
  // leaves 12 and writes one 单一删除历史客户资料 log row.
  click("Button10");
  EXPECT_EQ(child<QLabel>("Label18")->text(), u"查询结果：共有13条记录符合条件"_qs);
  choose("DBGridEh1", u"陈一(旧)"_qs);
  click("Button14");
  EXPECT_EQ(grid("DBGridEh1")->rowCount(), 12);
  EXPECT_EQ(db().scalar(u"select count(*) from 运行日志 where 行为='单一删除历史客户资料'"_qs).toInt(), 1);

  // With the grid emptied, the delete reports that no data was found instead of asking.
  grid("DBGrid1")->setData({});
  click("Button4");
  EXPECT_EQ(prompt_.lastText(), u"没有找到任何数据！！"_qs);
}

TEST_P(CustomerListWindowTest, ExportsReadBackAndTheSummaryMarksRowsThatDoNotAddUp) {
  // A 手工编码 is set on 陈一 so its column can be found in the exported sheet.
  db().exec(u"update 客户资料 set 手工编码='007' where 客户姓名='陈一'"_qs);
  QTemporaryDir dir;
  open();
  click("Button5");
  const QString path = dir.filePath(u"客户资料.xlsx"_qs);
  prompt_.answerFile(path);
  // The second scripted answer declines opening the exported file.
  prompt_.answerConfirm(false);  // do not open it
  click("Button9");
  const SheetText sheet = WorkbookReader::readSheet(path);
  // 14 rows means a header plus the 13 customers, and each row is 43 cells wide. 陈一 comes last, in
  // row 13.
  ASSERT_EQ(sheet.rowCount(), 14);
  EXPECT_EQ(sheet.rowWidth(0), 43);
  EXPECT_EQ(sheet.cell(13, 19), u"007"_qs);  // 手工编码 of 陈一, the last row
  EXPECT_EQ(sheet.cell(13, 10), u"3000"_qs);  // 热费金额

  // 二区 owes its whole fee, 一区 shows nothing owed: only 一区 is sky blue.
  db().exec(u"insert into 欠费明细表 (联系地址, 客户地区, 交费年度, 费用名称, 欠费金额) values ('x', '二区', '2026', '供暖年费', 30000000)"_qs);
  child<QTabWidget>("PageControl1")->setCurrentWidget(child<QWidget>("TabSheet3"));
  DataGrid* summary = grid("DBGridEh2");
  ASSERT_EQ(summary->rowCount(), 2);
  auto background = [&](int row, int column) {
    return summary->view()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
  };
  // The summary's row order is not assumed, so the 一区 row is located first.
  const int one = summary->value(0, u"客户地区"_qs).toString() == u"一区"_qs ? 0 : 1;
  // Only the row whose figures do not add up gets the (166, 202, 240) background.
  EXPECT_EQ(background(one, 1), QColor(166, 202, 240));
  EXPECT_NE(background(1 - one, 1), QColor(166, 202, 240));
  // The 总户数 footer counts all 13 households.
  EXPECT_EQ(summary->footerText(u"总户数"_qs), u"13"_qs);

  const QString summaryPath = dir.filePath(u"区域汇总.xlsx"_qs);
  prompt_.answerFile(summaryPath);
  prompt_.answerConfirm(false);
  click("Button22");
  // The summary workbook's header row ends with 已收总金额.
  EXPECT_EQ(WorkbookReader::readSheet(summaryPath).row(0).last(), u"已收总金额"_qs);
}

TEST_P(CustomerListWindowTest, MainWindowEntriesPresetTheStatusBox) {
  TFmain main(dataModule());
  main.prepareAfterLogin(false);
  QString seenStatus, seenTitle;
  // trigger() blocks while the list runs modally. A zero-delay timer fires inside that loop, reads
  // the state and rejects the list so trigger() can return.
  QTimer::singleShot(0, &main, [&] {
    auto* list = main.findChild<Tkehu_list*>();
    ASSERT_NE(list, nullptr);
    seenStatus = list->ComboBox6->currentText();
    seenTitle = list->windowTitle();
    list->reject();
  });
  // The N13 menu entry opens the list with 欠费 preset in the status box.
  main.item(u"N13"_qs)->trigger();
  EXPECT_EQ(seenStatus, u"欠费"_qs);
  EXPECT_EQ(seenTitle, u"2026年度客户资料"_qs);

  QTimer::singleShot(0, &main, [&] {
    auto* list = main.findChild<Tkehu_list*>();
    seenStatus = list->ComboBox6->currentText();
    list->reject();
  });
  // SpeedButton3 opens the same list with an empty status. findChildren finding one list shows
  // that the first window is reused rather than a second one created.
  main.toolButton(u"SpeedButton3"_qs)->click();
  EXPECT_TRUE(seenStatus.isEmpty());
  EXPECT_EQ(main.findChildren<Tkehu_list*>().size(), 1);  // one list, kept between showings
}

HC_ON_BOTH_ENGINES(CustomerListWindowTest);

}  // namespace
}  // namespace hc::test
