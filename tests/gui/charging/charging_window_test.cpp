/*
 * Drives the charging window TFshoufei end to end on the small company's data. It is opened
 * directly, from the main window's toolbar, or by keyboard alone, and charges items, applies
 * discounts and reductions, refuses bad input and hands receipts to RecordingReportOutput. addItem
 * adds an unpaid item and returns its number. arrearsOf reads it back, or −1 once the settled item
 * is deleted, and payments counts payment rows, which start with one company payment. clickItem
 * and chooseFromList act through real clicks and the customer list, so the window's own handlers
 * run.
 */
#include "gui/charging/shoufei.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

#include "engine/charging/receipt_variables.h"
#include "engine/core/session.h"
#include "engine/ledger/ledger_receipt.h"
#include "gui/charging/shoufei_tishi.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/modal_poll.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

// Decimal text to Money; raw wraps that value's raw integer for binding, the form in which amounts
// are stored.
Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

// Households of the small company (张三 owes, 李四 paid).
const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
// Both addresses come from the households fillSmallCompany seeds.
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;

using test::onModal;

class ChargingWindowTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    session().jisuan_jingdu = u"角分"_qs;
    db().exec(u"update 收费年度 set 开始供暖时间='2026-11-01', 结束供暖时间='2027-03-31' where 收费年度='2026'"_qs);
    // Zeroing every customer's paid total makes the "paid so far" box start from nothing.
    db().exec(u"update 客户资料 set 已缴费用=0"_qs);
  }
  void TearDown() override {
    // Windows built on db() are destroyed before the base fixture's own teardown runs.
    main_.reset();
    window_.reset();
    SchemaTest::TearDown();
  }

  // Every item starts unpaid with no late fee, reduction or discount; max(编号) yields the new
  // item's number as long as numbers only grow.
  qint64 addItem(const QString& address, const QString& name, const char* amount, const QString& year = u"2026"_qs) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金,减免金额,"
              "优惠金额,优惠比例,供热标准) values (:a,:y,:n,:x,:x,0,0,0,0,0,250000)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, raw(amount)}});
    // The number returned is what arrearsOf and the Labelqfid check use to find this item again.
    return db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }
  Money arrearsOf(qint64 item) {
    const QVariant v = db().scalar(u"select 欠费金额 from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, item}});
    // A settled item's row is removed, so −1, which no amount here uses, marks it as gone.
    return v.isNull() ? Money::fromInteger(-1) : Money::fromRaw(v.toLongLong());
  }
  int payments() { return db().scalar(u"select count(*) from 交费明细表"_qs).toInt(); }

  // Replacing window_ destroys any earlier window, so references from an earlier open are not used
  // afterwards; processEvents lets queued loading finish before checks.
  TFshoufei& open(const QString& address) {
    window_ = std::make_unique<TFshoufei>(db(), testDatabase().folder());
    window_->openFor(address);
    window_->show();
    QCoreApplication::processEvents();
    return *window_;
  }
  // The clerk's click on the item row showing this fee name.
  static void clickItem(TFshoufei& w, const QString& feeName) {
    // Pending events are handled first so the grid reflects the latest load.
    QCoreApplication::processEvents();
    for (int row = 0; row < w.DBGridEh1->rowCount(); ++row) {
      if (w.DBGridEh1->value(row, u"费用名称"_qs).toString() != feeName) continue;
      QTableView* view = w.DBGridEh1->view();
      // Column 1 of the matching row; a real mouse click runs the window's own row handler, which
      // fills the item boxes, unlike merely setting the current row.
      const QRect cell = view->visualRect(view->model()->index(row, 1));
      // An ASSERT inside this void helper returns only from the helper, not from the case.
      ASSERT_TRUE(cell.isValid());
      test::click(view->viewport(), cell.center());
      return;
    }
    ADD_FAILURE() << "no item " << feeName.toStdString();
  }

  // 选择客户: the customer list in its 交费 mode, the customer double-clicked there.
  static bool chooseFromList(TFshoufei& w, const QString& address) {
    // True when the list came up as a modal. Inside it, Button5Click loads the rows, the last row
    // with the address becomes current, and the double-click hands that customer back to the
    // charging window.
    return onModal<Tkehu_list>([&] { w.Button1->click(); },
                               [&](Tkehu_list& list) {
                                 EXPECT_EQ(list.selectionMode(), u"交费"_qs);
                                 list.Button5Click();
                                 for (int row = 0; row < list.DBGrid1->rowCount(); ++row)
                                   if (list.DBGrid1->value(row, u"联系地址"_qs).toString() == address)
                                     list.DBGrid1->setCurrentRow(row);
                                 list.DBGrid1DblClick();
                               });
  }

  TFmain& openMain() {
    main_ = std::make_unique<TFmain>(dataModule());
    // Selecting and loading the first tree node fills the household list that mainRowOf and
    // selectHousehold read.
    main_->prepareAfterLogin(false);
    QTreeWidgetItem* node = main_->TreeView1->topLevelItem(0);
    main_->TreeView1->setCurrentItem(node);
    main_->loadSelectedNode();
    return *main_;
  }
  // Linear search over the listed households; −1 when the address is not listed.
  int mainRowOf(const QString& address) {
    for (int row = 0; row < main_->householdCount(); ++row)
      if (main_->householdAddress(row) == address) return row;
    return -1;
  }
  // 收费录入 for the selected household, with `script` run in the charging window.
  bool chargeFromMain(const std::function<void(TFshoufei&)>& script) {
    // SpeedButton2 opens the charging window modally for the selected household; script runs while
    // it is shown.
    return onModal<TFshoufei>([this] { main_->toolButton(u"SpeedButton2"_qs)->click(); }, script);
  }

  test::ScriptedPrompt prompt_;
  test::RecordingReportOutput output_;
  std::unique_ptr<TFshoufei> window_;
  std::unique_ptr<TFmain> main_;
};

TEST_P(ChargingWindowTest, TheRoadOfOnePaymentFromTheMainWindow) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "980.5");
  const qint64 opening = addItem(kZhang, u"开户费"_qs, "500");
  openMain();
  const int row = mainRowOf(kZhang);
  ASSERT_GE(row, 0);
  main_->selectHousehold(row);
  // Icon 0 marks an owing household; once nothing is owed it becomes 2.
  ASSERT_EQ(main_->householdIconIndex(row), 0);  // owing
  prompt_.clear();

  // Part of the heating fee.
  ASSERT_TRUE(chargeFromMain([&](TFshoufei& w) {
    EXPECT_EQ(w.windowTitle(), u"热费收费"_qs);
    EXPECT_EQ(w.Edit1->text(), u"张三"_qs);
    EXPECT_EQ(w.Edit3->text(), kZhang);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(w.Edit14->text(), u"0"_qs);  // two items: nothing chosen until a click
    // The charging date defaults to today when the day has not been closed.
    EXPECT_EQ(w.dp1->date(), QDate::currentDate());
    clickItem(w, u"供暖年费"_qs);
    // The click fills the item's year, its arrears (Edit13), the amount to pay (Edit7), Edit20 and
    // the heating start date.
    EXPECT_EQ(w.Edit14->text(), u"2026"_qs);
    EXPECT_EQ(w.Edit13->text(), u"980.5"_qs);
    EXPECT_EQ(w.Edit7->text(), u"980.5"_qs);
    EXPECT_EQ(w.Edit20->text(), u"980.5"_qs);
    EXPECT_EQ(w.Edit28->text(), u"2026-11-01"_qs);
    EXPECT_EQ(w.Labelqfid->text(), QString::number(heating));
    // Paying 500 of 980.5 leaves 980.5 − 500 = 480.5 in Edit8, and a part payment gives no change
    // in Edit22.
    w.Edit7->setText(u"500"_qs);
    EXPECT_EQ(w.Edit8->text(), u"480.5"_qs);
    EXPECT_EQ(w.Edit22->text(), u"0"_qs);  // a part payment hands nothing back
    w.Edit16->setText(u"FP-1"_qs);
    w.Button2->click();
    EXPECT_FALSE(w.isVisible());
  }));
  // Exactly one message, the completion notice, was shown for the whole charge.
  EXPECT_EQ(prompt_.texts(), QStringList{u"收费完毕"_qs});
  EXPECT_EQ(arrearsOf(heating), m("480.5"));
  TFshoufei& w = main_->chargingWindow();
  EXPECT_EQ(w.lastReceipt().customerName, u"张三"_qs);
  EXPECT_EQ(w.lastReceipt().amount, m("500"));
  EXPECT_EQ(w.lastReceipt().arrearsBefore, m("980.5"));
  EXPECT_EQ(w.lastReceipt().arrearsAfter, m("480.5"));
  // Serials continue from the company's seeded payment: this is the second, then 0000003, then
  // serial 4 below.
  EXPECT_EQ(w.lastReceipt().serialText, u"0000002"_qs);  // the company's first payment is 1
  EXPECT_EQ(w.lastReceiptKind(), ReceiptKind::ByStyle);

  // The rest, with change: the ledger and the receipt carry what was owed, not what was handed over.
  ASSERT_TRUE(chargeFromMain([&](TFshoufei& w) {
    // The window is reused from the main window, so a new charge starts with nothing chosen and an
    // empty amount.
    EXPECT_EQ(w.Edit14->text(), u"0"_qs);  // the window was reset
    EXPECT_EQ(w.Edit7->text(), QString());
    clickItem(w, u"供暖年费"_qs);
    EXPECT_EQ(w.Edit12->text(), u"500"_qs);  // paid so far
    // Handing 1000 against the remaining 480.5 leaves nothing owed and 1000 − 480.5 = 519.5
    // change, while the receipt records 480.5.
    w.Edit7->setText(u"1000"_qs);
    EXPECT_EQ(w.Edit8->text(), u"0"_qs);
    EXPECT_EQ(w.Edit22->text(), u"519.5"_qs);
    w.Button2->click();
  }));
  EXPECT_EQ(arrearsOf(heating), Money::fromInteger(-1));  // settled and gone
  EXPECT_EQ(w.lastReceipt().amount, m("480.5"));
  EXPECT_EQ(w.lastReceipt().serialText, u"0000003"_qs);
  // Each of the two payments produced one report, both sent to preview.
  ASSERT_EQ(output_.sent().size(), 2);  // previewed, the default print mode
  const QString printed = test::RecordingReportOutput::texts(output_.sent().last().doc).join(u'|');
  // The receipt carries the customer, the amount in words and in figures, and the serial.
  for (const QString& part : {u"张三"_qs, u"肆佰捌拾圆伍角"_qs, u"480.50"_qs, u"0000003"_qs})
    EXPECT_TRUE(printed.contains(part)) << part.toStdString() << " in " << printed.toStdString();
  EXPECT_EQ(main_->householdIconIndex(row), 0);  // the opening fee is still owed

  // The opening fee split by method.
  session().shoukuan_fangshi = u"多种"_qs;
  // With several payment methods the charge opens a split dialog; 300 and 200 make up the 500
  // opening fee.
  ASSERT_TRUE(chargeFromMain([&](TFshoufei& w) {
    EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
    // A single remaining item is chosen as soon as the window opens.
    EXPECT_EQ(w.Edit14->text(), u"2026"_qs);  // one item: chosen at opening
    EXPECT_EQ(w.Edit15->text(), u"开户费"_qs);
    ASSERT_TRUE(onModal<TFshoufei_tishi>([&] { w.Button2->click(); },
                                         [](TFshoufei_tishi& d) {
                                           EXPECT_EQ(d.Edit1->text(), u"500"_qs);
                                           d.Edit2->setText(u"300"_qs);
                                           d.Edit3->setText(u"200"_qs);
                                           d.Button1->click();
                                         }));
  }));
  EXPECT_EQ(arrearsOf(opening), Money::fromInteger(-1));
  // Serial 4 is the third payment here; the split lands in the first two method columns, the third
  // stays zero, and the logged-in operator is recorded.
  const ResultTable row3 = db().select(
      u"select 交费金额,现金,银行卡,转账,发票号,操作员 from 交费明细表 where 流水号2=4"_qs);
  ASSERT_EQ(row3.rows.size(), 1);
  EXPECT_EQ(Money::fromRaw(row3.rows[0][0].toLongLong()), m("500"));
  EXPECT_EQ(Money::fromRaw(row3.rows[0][1].toLongLong()), m("300"));
  EXPECT_EQ(Money::fromRaw(row3.rows[0][2].toLongLong()), m("200"));
  EXPECT_EQ(Money::fromRaw(row3.rows[0][3].toLongLong()), Money());
  EXPECT_EQ(row3.rows[0][5].toString(), u"admin"_qs);
  // Nothing is left owed, so the customer's owing flag and the main window's icon both change.
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kZhang}}).toString(), u"否"_qs);
  EXPECT_EQ(main_->householdIconIndex(row), 2);  // redrawn as paid up
}


TEST_P(ChargingWindowTest, EachRefusalSaysWhyAndWritesNothing) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "980.5");
  addItem(kZhang, u"开户费"_qs, "300");
  TFshoufei& w = open(kZhang);
  const QDate today = QDate::currentDate();
  // Enter in the amount box is 确定 (refused here), never 选择客户 or 优惠.
  prompt_.clear();
  // onModal returns false: Enter in the amount box tries to charge and no customer list opens.
  EXPECT_FALSE(onModal<Tkehu_list>(
      [&] {
        QTest::keyClick(w.Edit7, Qt::Key_Return);
        QCoreApplication::processEvents();
      },
      [](Tkehu_list&) {}));
  EXPECT_EQ(prompt_.texts(), QStringList{u"请填写收费金额！！"_qs});
  EXPECT_TRUE(w.isVisible());

  // Cases run in order on one window and each builds on the state left before it: the item is
  // clicked once, and the 100 set with the date case stays for the later ones.
  const struct {
    std::function<void()> change;
    QString message;
  } cases[] = {
      {[&] { w.Edit7->setText(u"100"_qs); }, u"请在右侧选择具体收哪个欠费记录,[收费年度错误]"_qs},
      {[&] { clickItem(w, u"供暖年费"_qs); w.Edit7->clear(); }, u"请填写收费金额！！"_qs},
      {[&] { w.Edit7->setText(u"0"_qs); }, u"请填写收费金额！！"_qs},
      {[&] { w.Edit7->setText(u"1O0"_qs); }, u"交费金额“1O0”不是有效的数字"_qs},
      {[&] { w.Edit7->setText(u"100"_qs); w.dp1->setDate(today.addDays(2)); }, u"收费日期超出限制"_qs},
      {[&] { w.dp1->setDate(today.addDays(-1)); }, u"收费日期超出限制"_qs},
      {[&] { w.dp1->setDate(today); w.Edit17->setText(u"0.1x"_qs); }, u"全年优惠比例“0.1x”不是有效的数字"_qs},
  };
  // Every refusal must show its own message and leave the window open with Button2 still usable.
  for (const auto& c : cases) {
    c.change();
    prompt_.clear();
    w.Button2->click();
    EXPECT_EQ(prompt_.lastText(), c.message);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.Button2->isEnabled());
  }

  // Cancelling the split by method charges nothing and restores the amount.
  w.Edit17->setText(u"0"_qs);
  session().shoukuan_fangshi = u"多种"_qs;
  w.Edit7->setText(u"100"_qs);
  // Cancelling the split dialog charges nothing and puts the item's full 980.5 back into the
  // amount box.
  ASSERT_TRUE(onModal<TFshoufei_tishi>([&] { w.Button2->click(); }, [](TFshoufei_tishi& d) { d.Button2->click(); }));
  EXPECT_EQ(w.Edit7->text(), u"980.5"_qs);
  EXPECT_EQ(w.Edit8->text(), u"0"_qs);
  EXPECT_TRUE(w.isVisible());

  // Today's takings closed: the window proposes tomorrow and refuses today.
  db().exec(u"insert into 每日结账记录 (结账日期) values (:d)"_qs, {{u"d"_qs, today.toString(Qt::ISODate)}});
  // With today's closing recorded, a new window proposes tomorrow; choosing today again is refused
  // with the date in the message.
  open(kZhang);
  EXPECT_EQ(window_->dp1->date(), today.addDays(1));
  clickItem(*window_, u"供暖年费"_qs);
  window_->dp1->setDate(today);
  prompt_.clear();
  window_->Button2->click();
  EXPECT_EQ(prompt_.lastText(), today.toString(u"yyyy-MM-dd"_qs) + u"已经结账完毕，不能收费了"_qs);

  // The one payment is the company's seeded one; none of the refused attempts wrote a row.
  EXPECT_EQ(payments(), 1);  // the company's one earlier payment
  EXPECT_EQ(arrearsOf(heating), m("980.5"));
}

TEST_P(ChargingWindowTest, AChangedItemOrAFailingDatabaseChargesNothing) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "980.5");
  TFshoufei& w = open(kZhang);
  ASSERT_EQ(w.Edit13->text(), u"980.5"_qs);
  // Changing the item behind the open window makes its shown arrears stale; charging then asks for
  // a reload, shows the new 900 and writes nothing.
  db().exec(u"update 欠费明细表 set 欠费金额=:x where 编号=:n"_qs, {{u"x"_qs, raw("900")}, {u"n"_qs, heating}});
  w.Edit7->setText(u"100"_qs);
  w.Button2->click();
  EXPECT_TRUE(prompt_.lastText().contains(u"重新加载"_qs)) << prompt_.lastText().toStdString();
  EXPECT_EQ(w.Edit13->text(), u"900"_qs);
  EXPECT_EQ(payments(), 1);
  EXPECT_TRUE(w.Button2->isEnabled());

  // A database failure rolls the payment back and leaves the window as it was.
  db().exec(u"drop table 交费明细表"_qs);
  // With the payment table dropped the insert fails: the whole charge is rolled back, an
  // error-kind message is shown, and the typed 100 stays for another try.
  w.Edit7->setText(u"100"_qs);
  prompt_.clear();
  w.Button2->click();
  EXPECT_TRUE(prompt_.lastText().startsWith(u"交费失败,错误提示："_qs)) << prompt_.lastText().toStdString();
  EXPECT_EQ(prompt_.messages().last().kind, test::ScriptedPrompt::Kind::Error);
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.Button2->isEnabled());
  EXPECT_EQ(w.Edit7->text(), u"100"_qs);
  EXPECT_EQ(arrearsOf(heating), m("900"));
}

TEST_P(ChargingWindowTest, DiscountAndReductionsAdjustTheItemAndListOnlyIt) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "980.5");
  const qint64 opening = addItem(kZhang, u"开户费"_qs, "300");
  TFshoufei& w = open(kZhang);
  clickItem(w, u"供暖年费"_qs);

  // A 0.1 yearly ratio on 980.5 takes 98.05 off, leaving 882.45 due; after the discount only that
  // item stays listed.
  w.Edit17->setText(u"0.1"_qs);
  w.Button4->click();
  EXPECT_EQ(w.Edit18->text(), u"98.05"_qs);
  EXPECT_EQ(w.Edit13->text(), u"882.45"_qs);
  EXPECT_EQ(w.Edit7->text(), u"882.45"_qs);
  EXPECT_EQ(w.Edit20->text(), u"882.45"_qs);
  EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
  // The opening fee takes no discount and keeps its 300.
  EXPECT_EQ(arrearsOf(opening), m("300"));  // an opening fee takes no discount

  // A 50 reduction lowers 882.45 to 832.45 in the item itself and adds 50 to the customer's
  // reduction total.
  w.Edit27->setText(u"50"_qs);
  w.Button5->click();
  EXPECT_EQ(w.Edit13->text(), u"832.45"_qs);
  EXPECT_EQ(w.Edit26->text(), u"50"_qs);
  EXPECT_EQ(w.Edit20->text(), u"832.45"_qs);
  EXPECT_EQ(arrearsOf(heating), m("832.45"));
  EXPECT_EQ(Money::fromRaw(db().scalar(u"select 减免金额 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kZhang}})
                              .toLongLong()),
            m("50"));

  // A reduction that is not an amount changes nothing.
  w.Edit27->setText(u"五十"_qs);
  // Text that is not a number is refused with a message and leaves the item at 832.45.
  w.Button5->click();
  EXPECT_EQ(prompt_.lastText(), u"再次减免“五十”不是有效的数字"_qs);
  EXPECT_EQ(arrearsOf(heating), m("832.45"));

  // The opening-fee reduction only while the opening fee is being charged.
  EXPECT_FALSE(w.Button6->isEnabled());
  // Button6 is off while the heating item is chosen, so a new window is opened on the opening fee:
  // 300 − 20 = 280.
  open(kZhang);
  clickItem(*window_, u"开户费"_qs);
  ASSERT_TRUE(window_->Button6->isEnabled());
  window_->Edit38->setText(u"20"_qs);
  window_->Button6->click();
  EXPECT_EQ(arrearsOf(opening), m("280"));
  EXPECT_EQ(window_->Edit37->text(), u"20"_qs);
  EXPECT_EQ(window_->Edit13->text(), u"280"_qs);
  EXPECT_EQ(window_->Edit20->text(), u"280"_qs);
}

TEST_P(ChargingWindowTest, AdjustmentsAndAmountsBeyondTheRulesAreRefusedAndWriteNothing) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "2000");
  addItem(kZhang, u"开户费"_qs, "300");
  TFshoufei& w = open(kZhang);
  clickItem(w, u"供暖年费"_qs);
  ASSERT_EQ(w.Edit13->text(), u"2000"_qs);
  // Each case puts one value into its box and presses its button. Ratios must lie between 0 and 1,
  // reductions between 0 and the arrears, and amounts may have at most two decimals.
  const struct {
    QLineEdit* box;
    const char16_t* text;
    QPushButton* button;
    QString message;
  } cases[] = {
      {w.Edit17, u"3", w.Button4, u"全年优惠比例必须是0到1之间的小数，例如输入0.03就是优惠3%"_qs},
      {w.Edit17, u"-0.1", w.Button4, u"全年优惠比例必须是0到1之间的小数，例如输入0.03就是优惠3%"_qs},
      {w.Edit27, u"-500", w.Button5, u"减免金额不能小于0"_qs},
      {w.Edit27, u"5000", w.Button5, u"减免金额5000超过了欠费金额2000，不能减免"_qs},
      {w.Edit7, u"0.0001", w.Button2, u"交费金额“0.0001”最多只能有两位小数（精确到分）"_qs},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
    c.box->setText(QString::fromUtf16(c.text));
    prompt_.clear();
    c.button->click();
    EXPECT_EQ(prompt_.lastText(), c.message);
    EXPECT_EQ(arrearsOf(heating), m("2000"));
    // Each refusal leaves both the stored item and the shown arrears at 2000.
    EXPECT_EQ(w.Edit13->text(), u"2000"_qs);
    EXPECT_TRUE(w.isVisible());
  }
  EXPECT_EQ(payments(), 1);  // the company's one earlier payment

  // A credit on the item is not paid into: only a negative amount gives it back.
  db().exec(u"update 欠费明细表 set 欠费金额=:x where 编号=:n"_qs, {{u"x"_qs, raw("-50")}, {u"n"_qs, heating}});
  // With the item at −50, a positive 30 is refused; the message says only a negative amount
  // returns the overpaid sum.
  open(kZhang);
  clickItem(*window_, u"供暖年费"_qs);
  window_->Edit7->setText(u"30"_qs);
  prompt_.clear();
  window_->Button2->click();
  EXPECT_EQ(prompt_.lastText(),
            u"该欠费记录的欠费金额为-50（已多收），不能再收费；如需退还多收的款项，请输入负数的交费金额"_qs);
  EXPECT_EQ(payments(), 1);
  EXPECT_EQ(arrearsOf(heating), m("-50"));
}

// 王五's case: 4,200 less 5 % is 3,990; 2,000 paid leaves 1,990, and reopening
// shows the same discount and 1,990, whatever the customer type's settings say.
TEST_P(ChargingWindowTest, ADiscountGivenAtTheCounterIsKeptWhenTheCustomerIsOpenedAgain) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "4200");
  TFshoufei& w = open(kZhang);
  // 5% of 4200 is 210, leaving 3990; paying 2000 leaves 3990 − 2000 = 1990.
  w.Edit17->setText(u"0.05"_qs);
  w.Button4->click();
  EXPECT_EQ(w.Edit18->text(), u"210"_qs);
  EXPECT_EQ(w.Edit13->text(), u"3990"_qs);
  w.Edit7->setText(u"2000"_qs);
  w.Button2->click();
  ASSERT_TRUE(w.lastPayment().has_value());
  EXPECT_EQ(w.lastReceipt().discount, m("210"));
  EXPECT_EQ(arrearsOf(heating), m("1990"));

  const QDate today = QDate::currentDate();
  const QString setting = u"insert into 优惠设置 (客户类型,优惠比率,截止日期) values ('居民',:r,:d)"_qs;
  // Settings accumulate over the cases: none, one that expired yesterday, then one whose deadline
  // is today and so still holds. Reopening keeps the counter discount of 0.05 in every case, with
  // 2000 paid, 1990 due and the discounted 3990 in Edit20.
  const struct {
    const char* name;
    std::function<void()> settings;
  } cases[] = {
      {"no setting for his type", [] {}},
      {"a setting that has passed", [&] { db().exec(setting, {{u"r"_qs, raw("0.1")}, {u"d"_qs, today.addDays(-1).toString(Qt::ISODate)}}); }},
      {"a setting that still holds", [&] { db().exec(setting, {{u"r"_qs, raw("0.1")}, {u"d"_qs, today.toString(Qt::ISODate)}}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.settings();
    // openFor reloads the same window without rebuilding it.
    w.openFor(kZhang);
    EXPECT_EQ(w.Edit17->text(), u"0.05"_qs);
    EXPECT_EQ(w.Edit18->text(), u"210"_qs);
    EXPECT_EQ(w.Edit12->text(), u"2000"_qs);
    EXPECT_EQ(w.Edit13->text(), u"1990"_qs);
    EXPECT_EQ(w.Edit7->text(), u"1990"_qs);
    EXPECT_EQ(w.Edit20->text(), u"3990"_qs);
    EXPECT_EQ(arrearsOf(heating), m("1990"));
  }

  // The setting that holds is given to an item that has no discount yet.
  const qint64 other = addItem(kLi, u"供暖年费"_qs, "980.5");
  // An item without a discount takes the setting still in force: 0.1 of 980.5 is 98.05, leaving
  // 882.45, which is also written to the item.
  w.openFor(kLi);
  EXPECT_EQ(w.Edit17->text(), u"0.1"_qs);
  EXPECT_EQ(w.Edit18->text(), u"98.05"_qs);
  EXPECT_EQ(w.Edit13->text(), u"882.45"_qs);
  EXPECT_EQ(arrearsOf(other), m("882.45"));
}

TEST_P(ChargingWindowTest, AReductionPressedTwiceIsGivenOnceAndLogged) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "980.5");
  TFshoufei& w = open(kZhang);
  w.Edit27->setText(u"10"_qs);
  prompt_.clear();
  // The first press applies 10 and clears the box, so the second finds it empty and is refused;
  // 980.5 − 10 = 970.5, and one log row is written.
  w.Button5->click();
  w.Button5->click();
  EXPECT_EQ(w.Edit27->text(), QString());
  EXPECT_EQ(prompt_.texts(), QStringList{u"再次减免不能为空"_qs});
  EXPECT_EQ(arrearsOf(heating), m("970.5"));
  EXPECT_EQ(w.Edit13->text(), u"970.5"_qs);
  EXPECT_EQ(w.Edit26->text(), u"10"_qs);
  const ResultTable log = db().select(u"select 用户名,备注 from 运行日志 where 行为='收费减免'"_qs);
  ASSERT_EQ(log.rows.size(), 1);
  EXPECT_EQ(log.rows[0][0].toString(), u"admin"_qs);
  // The log note names the address, the item's year and fee, and the amount reduced.
  EXPECT_EQ(log.rows[0][1].toString(), kZhang + u" 2026年度供暖年费 减免金额：10"_qs);
}

TEST_P(ChargingWindowTest, TheInvoiceNumberStartsEmptyForEachCustomerAndTheCollectorStays) {
  addItem(kZhang, u"供暖年费"_qs, "980.5");
  addItem(kLi, u"供暖年费"_qs, "300");
  TFshoufei& w = open(kZhang);
  w.Edit16->setText(u"FP-1"_qs);
  w.Edit36->setText(u"王会计"_qs);
  w.Button2->click();
  ASSERT_TRUE(w.lastPayment().has_value());

  // Opening another customer clears the invoice number but keeps the collector name, and choosing
  // a customer from the list does the same.
  w.openFor(kLi);
  EXPECT_EQ(w.Edit16->text(), QString());
  EXPECT_EQ(w.Edit36->text(), u"王会计"_qs);
  w.Edit16->setText(u"FP-2"_qs);
  ASSERT_TRUE(chooseFromList(w, kZhang));  // another customer without reopening
  EXPECT_EQ(w.Edit16->text(), QString());
  EXPECT_EQ(w.Edit36->text(), u"王会计"_qs);
}

// From the main window to the receipt's preview by keyboard alone: Ctrl+F,
// the address parts (Enter moves on), Enter to 查找 and Enter on it, F2 for
// 收费录入, Enter in the amount box, Enter on "收费完毕".
TEST_P(ChargingWindowTest, AFullCashPaymentByKeyboardAloneInFewKeys) {
  const qint64 heating = addItem(kZhang, u"供暖年费"_qs, "980.5");
  TFmain& main = openMain();
  main.show();
  main.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
  prompt_.clear();

  // keys counts key presses only; text sent through input-method events is not counted.
  int keys = 0;
  const auto press = [&](QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    ++keys;
    QCoreApplication::processEvents();
  };
  // Chinese comes through the input method, as at a real counter.
  const auto type = [&](QWidget* window, const QString& text) {
    // A committed input-method event delivers the whole string to the focused widget at once, as
    // the Chinese address parts need.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(window->focusWidget(), &commit);
  };

  press(&main, Qt::Key_F, Qt::ControlModifier);
  const struct {
    const char16_t* text;
    QWidget* box;
  } parts[] = {{u"幸福小区", main.ComboBox2}, {u"1号楼", main.Edit6}, {u"1单元", main.Edit7}, {u"101", main.Edit2}};
  for (const auto& part : parts) {
    // Ctrl+F puts focus in the combo box; each later part is reached with Enter.
    if (part.box != main.ComboBox2) press(&main, Qt::Key_Return);  // on to the next part
    ASSERT_TRUE(part.box->isAncestorOf(main.focusWidget()) || part.box == main.focusWidget())
        << QString::fromUtf16(part.text).toStdString();
    type(&main, QString::fromUtf16(part.text));
  }
  // Ctrl+F plus three Enters make 4 here.
  const int keysForTheAddress = keys;  // Ctrl+F and the Enter between the parts
  // Enter after the last part moves focus to Button1, and Enter on it runs the search, which finds
  // the one household and selects it.
  press(&main, Qt::Key_Return);
  ASSERT_EQ(main.focusWidget(), main.Button1);
  press(&main, Qt::Key_Return);
  ASSERT_EQ(main.householdCount(), 1);
  ASSERT_EQ(main.selectedAddress(), kZhang);

  bool charged = false;
  // F2 opens the charging window with focus in the amount box, already holding the single item's
  // 980.5; Enter there charges and closes it.
  ASSERT_TRUE(onModal<TFshoufei>([&] { press(&main, Qt::Key_F2); },
                                 [&](TFshoufei& w) {
                                   ASSERT_EQ(w.focusWidget(), w.Edit7);
                                   EXPECT_EQ(w.Edit7->text(), u"980.5"_qs);
                                   press(&w, Qt::Key_Return);
                                   charged = !w.isVisible();
                                 }));
  EXPECT_TRUE(charged);
  EXPECT_EQ(prompt_.texts(), QStringList{u"收费完毕"_qs});
  ++keys;  // the real "收费完毕" box closes with Enter
  EXPECT_EQ(arrearsOf(heating), Money::fromInteger(-1));
  ASSERT_EQ(output_.sent().size(), 1);
  // The default print mode previews rather than prints.
  EXPECT_FALSE(output_.sent().first().printed);  // to preview
  EXPECT_EQ(main.householdIconIndex(0), 2);

  // After the address: two Enters, F2, Enter to charge and the counted Enter on the message make
  // 5, under the bound of 12.
  const int afterTheAddress = keys - keysForTheAddress;
  // The count is only printed; the bound below is what is asserted.
  std::printf("keys: %d after the address is typed, %d in all besides the typed text\n", afterTheAddress, keys);
  EXPECT_LT(afterTheAddress, 12);
}

TEST_P(ChargingWindowTest, RightsAndLook) {
  session().right2 = u"10111100"_qs;  // no discount, no reductions, fixed date
  TFshoufei& w = open(u"0"_qs);       // no household chosen in the main window
  EXPECT_EQ(w.Edit1->text(), QString());
  EXPECT_EQ(w.DBGridEh1->rowCount(), 0);
  EXPECT_EQ(w.Edit14->text(), u"0"_qs);
  // With these rights the discount, reduction and date controls are disabled; the customer and
  // computed boxes are disabled too, while the boxes the clerk types into stay enabled.
  for (QWidget* denied : std::initializer_list<QWidget*>{w.Edit17, w.Button4, w.Edit27, w.Edit38, w.Button5,
                                                         w.Button6, w.dp1})
    EXPECT_FALSE(denied->isEnabled()) << denied->objectName().toStdString();
  for (QWidget* readOnly : std::initializer_list<QWidget*>{w.Edit1, w.Edit3, w.Edit13, w.Edit20, w.Edit8, w.Edit22})
    EXPECT_FALSE(readOnly->isEnabled()) << readOnly->objectName().toStdString();
  for (QWidget* typed : std::initializer_list<QWidget*>{w.Edit7, w.Edit16, w.Edit36, w.Edit11})
    EXPECT_TRUE(typed->isEnabled()) << typed->objectName().toStdString();
  EXPECT_FALSE(w.GroupBox4->isVisible());
  EXPECT_FALSE(w.Labelqfid->isVisible());
  // Disabled boxes use a grey base colour, and Edit11's text is red.
  EXPECT_EQ(w.Edit13->palette().color(QPalette::Disabled, QPalette::Base), QColor(219, 219, 219));
  EXPECT_EQ(w.Edit11->palette().color(QPalette::Text), QColor(Qt::red));

  // Full rights enable the discount, reduction and date controls again in a new window.
  session().right2 = u"11111111"_qs;
  open(u"0"_qs);
  for (QWidget* granted : std::initializer_list<QWidget*>{window_->Edit17, window_->Button5, window_->dp1})
    EXPECT_TRUE(granted->isEnabled()) << granted->objectName().toStdString();
}

// The receipt printed after charging and the one the ledger prints again for
// the same payment row are one and the same; only the operator is whoever prints.
TEST_P(ChargingWindowTest, TheReceiptAfterChargingIsTheLedgersReprintOfTheRow) {
  // 张三 stopped heating: its heating fee is 0, its stop-heating fee is the item's.
  db().exec(u"update 客户资料 set 当前状态='停供', 热费金额=0 where 联系地址=:a"_qs, {{u"a"_qs, kZhang}});
  // Property items take their start date from these property dates, other items from the heating
  // start 2026-11-01.
  db().exec(u"update 收费年度 set 物业收费开始日期='2026-01-01', 物业收费结束日期='2026-12-31' where 收费年度='2026'"_qs);
  // Each fee kind gets its own 1980.5 item and a fresh window; paying 980.5 leaves 1000.00 owed.
  for (const char16_t* fee : {u"停供费", u"供暖年费", u"物业费", u"开户费"}) {
    const QString feeName = QString::fromUtf16(fee);
    SCOPED_TRACE(feeName.toStdString());
    addItem(kZhang, feeName, "1980.5");
    TFshoufei& w = open(kZhang);
    clickItem(w, feeName);
    w.Edit7->setText(u"980.5"_qs);
    w.Button2->click();
    ASSERT_TRUE(w.lastPayment().has_value());
    // The payment's serial finds its row number in the payment table, which the ledger reprint
    // reads from.
    const qint64 number = db().scalar(u"select 编号 from 交费明细表 where 流水号2=:s"_qs,
                                      {{u"s"_qs, w.lastPayment()->serial}}).toLongLong();
    const std::optional<ReceiptFacts> reprint = ledgerReceiptFacts(db(), session(), number);
    ASSERT_TRUE(reprint.has_value());
    // Both receipts become the same kind of variable map; the operator is dropped because the
    // reprint uses whoever prints it.
    QVariantMap counter = receiptVariables(w.lastReceipt()), ledger = receiptVariables(*reprint);
    counter.remove(u"操作员"_qs);
    ledger.remove(u"操作员"_qs);
    for (auto it = counter.cbegin(); it != counter.cend(); ++it)
      EXPECT_EQ(it.value(), ledger.value(it.key())) << it.key().toStdString();
    // The key sets must also match, so a variable present only in the ledger's map also fails.
    EXPECT_EQ(counter.keys(), ledger.keys());

    // As the customer is stopped with a heating fee of 0, only the stop-fee item fills this
    // variable and other kinds show 0.00.
    EXPECT_EQ(counter.value(u"停供费"_qs).toString(), feeName == u"停供费" ? u"1980.50"_qs : u"0.00"_qs);
    EXPECT_EQ(counter.value(u"角"_qs).toString(), u"伍"_qs);
    EXPECT_EQ(counter.value(u"仟"_qs).toString(), QString());
    EXPECT_EQ(counter.value(u"应交金额"_qs).toString(), u"1980.50"_qs);
    EXPECT_EQ(counter.value(u"付费后欠费额"_qs).toString(), u"1000.00"_qs);
    EXPECT_EQ(counter.value(u"开始供暖时间"_qs).toString(), feeName == u"物业费" ? u"2026-01-01"_qs : u"2026-11-01"_qs);
  }
}

TEST_P(ChargingWindowTest, TheReceiptTemplateFollowsTheItemOrTheChoiceAfterCharging) {
  const struct {
    const char16_t* choice;  // 收费后报表选择
    const char16_t* fee;
    // Member pointer to the button pressed when a choice is offered; null means no choice is
    // offered.
    QPushButton* TFshoufei::*button;
    std::optional<ReceiptKind> kind;
  } cases[] = {
      {u"否", u"物业费", nullptr, ReceiptKind::PropertyFee},
      {u"否", u"供暖年费", nullptr, ReceiptKind::ByStyle},
      {u"是", u"物业费", &TFshoufei::Button7, ReceiptKind::ByStyle},
      {u"是", u"供暖年费", &TFshoufei::Button8, ReceiptKind::OtherStyle},
      {u"是", u"供暖年费", &TFshoufei::Button9, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.fee).toStdString());
    session().shoufeihou_baobiao = QString::fromUtf16(c.choice);
    // Each iteration adds a 100 item; the prefilled amount pays it in full, so every later window
    // again opens on a single chosen item that Button2 can charge.
    addItem(kZhang, QString::fromUtf16(c.fee), "100");
    TFshoufei& w = open(kZhang);
    w.Button2->click();
    ASSERT_TRUE(w.lastPayment().has_value());
    // When a choice is offered, the window stays open with GroupBox4 shown and the charging groups
    // disabled until a button is pressed; Button9 closes it with no receipt kind.
    if (c.button) {
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.GroupBox4->isVisible());
      EXPECT_FALSE(w.GroupBox1->isEnabled());
      EXPECT_FALSE(w.GroupBox2->isEnabled());
      (w.*c.button)->click();
    }
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.lastReceiptKind(), c.kind);
  }
}

TEST_P(ChargingWindowTest, ACustomerChosenFromTheListIsLoadedWithoutReopening) {
  addItem(kZhang, u"供暖年费"_qs, "980.5");
  addItem(kLi, u"供暖年费"_qs, "300");
  addItem(kLi, u"开户费"_qs, "100");
  TFshoufei& w = open(kZhang);
  ASSERT_EQ(w.Edit14->text(), u"2026"_qs);

  auto choose = [&](const QString& address) { return chooseFromList(w, address); };
  // Two items: the previous customer's item is not left chargeable.
  ASSERT_TRUE(choose(kLi));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.Edit1->text(), u"李四"_qs);
  EXPECT_EQ(w.DBGridEh1->rowCount(), 2);
  EXPECT_EQ(w.Edit14->text(), u"0"_qs);
  // The amount box is emptied along with the choice.
  EXPECT_EQ(w.Edit7->text(), QString());
  w.Edit7->setText(u"100"_qs);
  w.Button2->click();
  EXPECT_EQ(prompt_.lastText(), u"请在右侧选择具体收哪个欠费记录,[收费年度错误]"_qs);

  // One item: chosen at once.
  ASSERT_TRUE(choose(kZhang));
  EXPECT_EQ(w.Edit1->text(), u"张三"_qs);
  EXPECT_EQ(w.Edit14->text(), u"2026"_qs);
  EXPECT_EQ(w.Edit13->text(), u"980.5"_qs);
  EXPECT_EQ(w.Edit20->text(), u"980.5"_qs);
  // Paying the full 980.5 after switching back gives a receipt for the newly chosen customer.
  w.Edit7->setText(u"980.5"_qs);
  w.Button2->click();
  EXPECT_EQ(w.lastReceipt().customerName, u"张三"_qs);
  EXPECT_EQ(w.lastReceipt().amount, m("980.5"));
}

TEST_P(ChargingWindowTest, LateFeesByDaysOverdueAreStoredAndShownAsStored) {
  // The late fee follows the days-overdue formula at a rate of 0.05.
  session().zhinajin_gongshi = u"天数乘以欠费百分比"_qs;
  session().zhinajin_baifenbi = m("0.05");
  // 1999's deadline is long past, so any 1999 item is overdue when opened.
  db().exec(u"insert into 收费年度 (收费年度, 收费截止日期) values (:y, :d) "_qs,
            {{u"y"_qs, u"1999"_qs}, {u"d"_qs, u"1999-12-31"_qs}});
  const qint64 old = addItem(kZhang, u"供暖年费"_qs, "980.5", u"1999"_qs);
  // Reads one raw money column of the 1999 item.
  auto stored = [&](const char* column) {
    return Money::fromRaw(db().scalar(u"select %1 from 欠费明细表 where 编号=:n"_qs.arg(QString::fromUtf8(column)),
                                      {{u"n"_qs, old}})
                              .toLongLong());
  };

  // Opening a single overdue item brings its late fee up to date. Its year
  // has no archived customer row (arrears taken over), so the customer stays shown.
  TFshoufei& w = open(kZhang);
  // The late-fee box, the arrears box and Edit20 all show the stored values, with 980.5 plus the
  // fee stored as the new arrears.
  EXPECT_EQ(w.Edit1->text(), u"张三"_qs);
  const Money lateFee = stored("滞纳金");
  EXPECT_GT(lateFee, Money());
  EXPECT_EQ(w.Edit21->text(), lateFee.toString());
  EXPECT_EQ(w.Edit13->text(), stored("欠费金额").toString());
  EXPECT_EQ(stored("欠费金额"), m("980.5") + lateFee);
  EXPECT_EQ(w.Edit20->text(), (m("980.5") + lateFee).toString());

  // What is shown is what a payment settles.
  w.Edit7->setText(w.Edit13->text());
  // Paying exactly the shown arrears settles and deletes the item, and the receipt carries the
  // stored late fee.
  w.Button2->click();
  EXPECT_EQ(arrearsOf(old), Money::fromInteger(-1));
  EXPECT_EQ(w.lastReceipt().lateFee, lateFee);
  EXPECT_EQ(w.lastReceipt().customerName, u"张三"_qs);

  // A customer with one overdue item chosen from the list accrues its late fee at once.
  const qint64 other = addItem(kLi, u"供暖年费"_qs, "300", u"1999"_qs);
  // A fresh window on the now-settled kZhang is switched through the list; the late fee also
  // accrues on that switch, not only on opening.
  TFshoufei& again = open(kZhang);
  ASSERT_TRUE(chooseFromList(again, kLi));
  const Money accrued = Money::fromRaw(
      db().scalar(u"select 滞纳金 from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, other}}).toLongLong());
  EXPECT_GT(accrued, Money());
  EXPECT_EQ(again.Edit21->text(), accrued.toString());
  EXPECT_EQ(again.Edit13->text(), arrearsOf(other).toString());
  EXPECT_EQ(arrearsOf(other), m("300") + accrued);
}

}  // namespace

// Instantiates the parameterized suite so its TEST_P cases run.
HC_ON_BOTH_ENGINES(ChargingWindowTest);

}  // namespace hc
