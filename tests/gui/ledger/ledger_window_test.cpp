/*
 * Drives the TFshoufei_mingxi window against a schema that SetUp seeds with three customers for
 * 2026, each with one arrears item, and pays all three through takePayment so the ledger has three
 * rows. Each test calls open() first, then finds widgets by object name through child(), clicks
 * them, and checks four things: the detail grid, the texts recorded by prompt_, the documents
 * captured by output_, and the database. The helpers names(), choose() and itemArrears() read the
 * grid and the arrears table back. HC_ON_BOTH_ENGINES runs the whole suite once for each database
 * engine.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "engine/charging/payment_service.h"
#include "engine/core/session.h"
#include "gui/ledger/shoufei_mingxi.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/db/database.h"
#include "platform/workbook/workbook_reader.h"
#include "support/fixtures.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// Parses a money literal written as UTF-8 text, so amounts such as "980.5" can be passed to the
// fixtures as plain strings.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

const QString kYear = u"2026"_qs;

class LedgerWindowTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Stops when the base setup skipped or failed, so no rows are written into a schema that is
    // not there.
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    addOperatorWithEveryRight(u"收费员"_qs);
    // The session year and the database year are both set to kYear, so the payments, the seeded
    // items and the window's year combo all agree on 2026.
    session().dangqian_niandu = kYear;
    setDatabaseYear(session().dangqian_niandu);
    // Swaps in an opener that accepts any path and does nothing with it, so the export in Button3
    // only writes the file; the previous opener is kept for TearDown.
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
    addCustomer(u"幸福1"_qs, u"王小明"_qs, u"供暖年费"_qs, "980.5");
    addCustomer(u"幸福2"_qs, u"老王"_qs, u"物业费"_qs, "300");
    addCustomer(u"幸福3"_qs, u"李四"_qs, u"供暖年费"_qs, "500");
    // 幸福2 pays only 100.25 of its 300, so it stays partly owing. The three payments add up to
    // 980.5 + 100.25 + 500 = 1580.75, the total the batch print shows.
    pay(u"幸福1"_qs, "980.5", "980.5");
    pay(u"幸福2"_qs, "300", "100.25");
    pay(u"幸福3"_qs, "500", "500");
  }
  void TearDown() override {
    // The window is destroyed first, while the database and the test opener are still in place,
    // and only then is the opener restored and the base teardown run.
    window_.reset();
    setWorkbookOpener(previousOpener_);
    SchemaTest::TearDown();
  }

  // Writes a customer marked as owing with nothing paid, plus one arrears item for kYear whose fee
  // amount and arrears amount both equal arrears.
  void addCustomer(const QString& address, const QString& name, const QString& fee, const char* arrears) {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,客户类型,是否欠费,已缴费用,物业费已收) values (:a,:n,'居民','是',0,0)"_qs,
              {{u"a"_qs, address}, {u"n"_qs, name}});
    db().exec(u"insert into 欠费明细表 (联系地址,客户姓名,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金) "
              "values (:a,:n,:y,:f,:x,:x,0,0)"_qs,
              {{u"a"_qs, address}, {u"n"_qs, name}, {u"y"_qs, kYear}, {u"f"_qs, fee}, {u"x"_qs, m(arrears).toVariant()}});
  }
  // Builds a payment for the only arrears item at the address. The name and item number are looked
  // up by address, which works because each seeded address has exactly one row. The fee and the
  // shown arrears are the full arrears, while amountText is what the clerk typed.
  void pay(const QString& address, const char* arrears, const char* typed) {
    PaymentRequest r;
    r.address = address;
    r.customerName = db().scalar(u"select 客户姓名 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toString();
    r.itemNumber = db().scalar(u"select 编号 from 欠费明细表 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toLongLong();
    r.chargeYear = kYear;
    r.shownArrears = r.feeAmount = m(arrears);
    r.amountText = QString::fromUtf8(typed);
    r.chargeDate = QDate::currentDate();
    // ASSERT_TRUE here returns only from pay; the failure is still recorded against the running
    // test.
    ASSERT_TRUE(takePayment(db(), r, {u"收费员"_qs, kYear, QDate::currentDate()}).taken());
  }

  // Any earlier window is replaced. The data folder is set to the test database folder so that
  // files written by the window land there.
  TFshoufei_mingxi& open() {
    window_ = std::make_unique<TFshoufei_mingxi>(db());
    window_->setDataFolder(testDatabase().folder());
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
  DataGrid* detail() { return child<DataGrid>("DBGridEh1"); }
  // Returns the 客户姓名 of every detail row, in grid order.
  QStringList names() {
    QStringList out;
    for (int row = 0; row < detail()->rowCount(); ++row) out.append(detail()->value(row, u"客户姓名"_qs).toString());
    return out;
  }
  // Selects the first row whose name matches and whose 红字反冲 text equals mark. The empty default
  // picks an ordinary row rather than one marked 反冲 or 被冲. When nothing matches, the test fails
  // with the name.
  void choose(const QString& name, const QString& mark = {}) {
    for (int row = 0; row < detail()->rowCount(); ++row)
      if (detail()->value(row, u"客户姓名"_qs).toString() == name &&
          detail()->value(row, u"红字反冲"_qs).toString() == mark) {
        detail()->setCurrentRow(row);
        return;
      }
    ADD_FAILURE() << name.toStdString();
  }
  // Sums the arrears of every item at the address; coalesce turns "no items" into 0. The sum is in
  // raw units, so it goes through Money::fromRaw.
  Money itemArrears(const QString& address) {
    return Money::fromRaw(db().scalar(u"select coalesce(sum(欠费金额),0) from 欠费明细表 where 联系地址=:a"_qs,
                                      {{u"a"_qs, address}})
                              .toLongLong());
  }

  // Records every prompt shown and supplies the scripted confirm and file answers.
  ScriptedPrompt prompt_;
  // Captures each report document sent, along with whether it was printed or only shown.
  RecordingReportOutput output_;
  std::unique_ptr<TFshoufei_mingxi> window_;
  WorkbookOpener previousOpener_;
};

// Filters on 王 with three check boxes ticked. Two payments match, 980.5 + 100.25 = 1080.75, and
// that total must appear in the detail footer and in the two-row summary grid alike.
TEST_P(LedgerWindowTest, FiltersFillBothGridsWithTheirFooters) {
  open();
  EXPECT_EQ(window_->windowTitle(), u"收费流水账查询"_qs);
  EXPECT_EQ(child<QComboBox>("ComboBox4")->currentText(), kYear);
  EXPECT_EQ(child<QDateEdit>("dp1")->date(), QDate::currentDate());
  EXPECT_EQ(child<QTabWidget>("PageControl1")->currentIndex(), 0);
  EXPECT_TRUE(child<QPushButton>("Buttondel")->isEnabled());

  child<QCheckBox>("CheckBox5")->setChecked(true);
  child<QCheckBox>("CheckBox1")->setChecked(true);
  child<QCheckBox>("CheckBox3")->setChecked(true);
  child<QLineEdit>("Edit1")->setText(u"王"_qs);
  click("Button1");
  EXPECT_EQ(names(), (QStringList{u"王小明"_qs, u"老王"_qs}));
  EXPECT_EQ(detail()->footerText(u"流水号"_qs), u"共2条记录"_qs);
  EXPECT_EQ(detail()->footerSum(u"交费金额"_qs), m("1080.75"));
  DataGrid* summary = child<DataGrid>("DBGridEh2");
  EXPECT_EQ(summary->rowCount(), 2);
  EXPECT_EQ(summary->footerSum(u"交费总额"_qs), m("1080.75"));

  // A lone % returns no rows, so the typed text is not treated as a wildcard.
  child<QLineEdit>("Edit1")->setText(u"%"_qs);
  click("Button1");
  EXPECT_TRUE(names().isEmpty());

  // Moving dp1 a day past today puts the range out of order, and the search is refused with a
  // prompt.
  child<QDateEdit>("dp1")->setDate(QDate::currentDate().addDays(1));
  click("Button1");
  EXPECT_EQ(prompt_.lastText(), u"结束日期不能早于开始日期"_qs);
}

TEST_P(LedgerWindowTest, ReprintShowsTheRowsReceiptAndBatchPrintListsTheRows) {
  open();
  click("Button4");  // an empty list prints nothing
  EXPECT_TRUE(output_.sent().isEmpty());

  // The list must be loaded with Button1 before a row can be chosen for the reprint.
  click("Button1");
  choose(u"王小明"_qs);
  session().dayin_moshi = u"不打印"_qs;  // the clerk asked for it: still shown
  click("Button4");
  ASSERT_EQ(output_.sent().size(), 1);
  EXPECT_FALSE(output_.sent()[0].printed);
  const QStringList receipt = RecordingReportOutput::texts(output_.sent()[0].doc);
  EXPECT_TRUE(receipt.contains(u"￥980.50"_qs)) << receipt.join(u" | "_qs).toStdString();

  // In direct-print mode the batch list is printed, not only shown, and it covers all three
  // payments, totalling 1580.75.
  session().dayin_moshi = u"直接打印"_qs;
  click("Button2");
  ASSERT_EQ(output_.sent().size(), 2);
  EXPECT_TRUE(output_.sent()[1].printed);
  const QStringList list = RecordingReportOutput::texts(output_.sent()[1].doc);
  EXPECT_TRUE(list.contains(u"合计笔数：3"_qs)) << list.join(u" | "_qs).toStdString();
  EXPECT_TRUE(list.contains(u"合计金额：1580.75"_qs)) << list.join(u" | "_qs).toStdString();

  // The export writes a header row plus the three payments, four rows in all. Data row 2 is 老王's
  // partial payment of 100.25, the second payment in grid order.
  const QString path = testDatabase().folder() + u"/收费明细.xlsx"_qs;
  prompt_.answerFile(path);
  click("Button3");
  const SheetText sheet = WorkbookReader::readSheet(path);
  ASSERT_EQ(sheet.rowCount(), 4);
  const int paid = int(sheet.row(0).indexOf(u"交费金额"_qs));
  ASSERT_GE(paid, 0);
  EXPECT_EQ(sheet.cell(2, paid), u"100.25"_qs);
}

TEST_P(LedgerWindowTest, DeleteAndReversalThroughTheButtons) {
  open();
  click("Button1");

  choose(u"王小明"_qs);
  // The scripted "no" cancels the delete, so all three rows remain.
  prompt_.answerConfirm(false);  // cancel changes nothing
  click("Buttondel");
  EXPECT_EQ(detail()->rowCount(), 3);

  // This delete goes through: 王小明's row leaves the list and its item's arrears return to the full
  // 980.5.
  choose(u"王小明"_qs);
  click("Buttondel");
  EXPECT_EQ(prompt_.texts(Kind::Confirm).last(), u"确实要删除吗？"_qs);
  EXPECT_EQ(names(), (QStringList{u"老王"_qs, u"李四"_qs}));
  EXPECT_EQ(itemArrears(u"幸福1"_qs), m("980.5"));

  // Reversing 老王's payment adds a row, taking the two remaining rows to three. The item's arrears
  // return to 300 and 物业费已收 drops back to 0.
  choose(u"老王"_qs);
  child<QAction>("N1")->trigger();
  EXPECT_EQ(prompt_.texts(Kind::Confirm).last(), u"确实要红字反冲吗？"_qs);
  EXPECT_EQ(detail()->rowCount(), 3);
  EXPECT_EQ(itemArrears(u"幸福2"_qs), m("300"));
  EXPECT_EQ(db().scalar(u"select 物业费已收 from 客户资料 where 联系地址='幸福2'"_qs).toLongLong(), 0);

  prompt_.clear();
  // A reversing row cannot be deleted, and a reversed row cannot be reversed again; both are
  // refused with a prompt, and the row count does not change.
  choose(u"老王"_qs, u"反冲"_qs);
  click("Buttondel");
  EXPECT_EQ(prompt_.texts(), QStringList{u"该单为红字反冲单，不能删除，请再次收费"_qs});
  choose(u"老王"_qs, u"被冲"_qs);
  child<QAction>("N1")->trigger();
  EXPECT_EQ(prompt_.lastText(), u"该单为红字反冲单，不能再进行红字反冲了"_qs);
  EXPECT_EQ(detail()->rowCount(), 3);
}

TEST_P(LedgerWindowTest, DeleteNeedsItsRight) {
  // With this right2 string the window opens with the delete button disabled.
  session().right2 = u"11101111"_qs;
  open();
  EXPECT_FALSE(child<QPushButton>("Buttondel")->isEnabled());
}

// A reversal or a delete here shows in the main window at once, as a payment does.
TEST_P(LedgerWindowTest, TheMainWindowFollowsAReversalOrADelete) {
  // A main window on the same data module, with its first tree node loaded, so its household icons
  // can be watched while the ledger window changes payments.
  TFmain main(dataModule());
  main.prepareAfterLogin(false);
  main.TreeView1->setCurrentItem(main.TreeView1->topLevelItem(0));
  main.loadSelectedNode();
  const auto icon = [&](const QString& address) {
    for (int row = 0; row < main.householdCount(); ++row)
      if (main.householdAddress(row) == address) return main.householdIconIndex(row);
    return -1;
  };
  ASSERT_EQ(icon(u"幸福1"_qs), 2);  // paid up
  ASSERT_EQ(icon(u"幸福3"_qs), 2);

  open();
  click("Button1");
  choose(u"王小明"_qs);
  child<QAction>("N1")->trigger();
  EXPECT_EQ(icon(u"幸福1"_qs), 0);  // owing again
  choose(u"李四"_qs);
  click("Buttondel");
  EXPECT_EQ(icon(u"幸福3"_qs), 0);
}

// Instantiates every test above once for each database engine.
HC_ON_BOTH_ENGINES(LedgerWindowTest);

}  // namespace
}  // namespace hc::test
