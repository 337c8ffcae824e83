#include "gui/charging/shoufei.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

#include "engine/core/session.h"
#include "gui/charging/shoufei_tishi.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/mouse_events.h"
#include "support/recording_report_output.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

Money m(const char* text) { return Money::fromText(QString::fromUtf8(text)); }
QVariant raw(const char* text) { return QVariant::fromValue(m(text).raw()); }

// Households of the small company (张三 owes, 李四 paid).
const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;

// Runs `act`, which opens a modal window of type W, and `script` on that
// window once it shows; a window the script leaves open is cancelled.
template <typename W>
bool onModal(const std::function<void()>& act, const std::function<void(W&)>& script) {
  bool ran = false;
  QTimer poll;
  poll.setInterval(10);
  int tries = 0;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    if (!w && ++tries < 300) return;
    poll.stop();
    if (!w) return;
    ran = true;
    script(*w);
    if (w->isVisible()) w->reject();
  });
  poll.start();
  act();
  poll.stop();
  return ran;
}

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
    db().exec(u"update 客户资料 set 已缴费用=0"_qs);
  }
  void TearDown() override {
    main_.reset();
    window_.reset();
    SchemaTest::TearDown();
  }

  qint64 addItem(const QString& address, const QString& name, const char* amount, const QString& year = u"2026"_qs) {
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金,上次收取滞纳金,减免金额,"
              "优惠金额,优惠比例,供热标准) values (:a,:y,:n,:x,:x,0,0,0,0,0,250000)"_qs,
              {{u"a"_qs, address}, {u"y"_qs, year}, {u"n"_qs, name}, {u"x"_qs, raw(amount)}});
    return db().scalar(u"select max(编号) from 欠费明细表"_qs).toLongLong();
  }
  Money arrearsOf(qint64 item) {
    const QVariant v = db().scalar(u"select 欠费金额 from 欠费明细表 where 编号=:n"_qs, {{u"n"_qs, item}});
    return v.isNull() ? Money::fromInteger(-1) : Money::fromRaw(v.toLongLong());
  }
  int payments() { return db().scalar(u"select count(*) from 交费明细表"_qs).toInt(); }

  TFshoufei& open(const QString& address) {
    window_ = std::make_unique<TFshoufei>(db(), testDatabase().folder());
    window_->openFor(address);
    window_->show();
    QCoreApplication::processEvents();
    return *window_;
  }
  // The clerk's click on the item row showing this fee name.
  static void clickItem(TFshoufei& w, const QString& feeName) {
    QCoreApplication::processEvents();
    for (int row = 0; row < w.DBGridEh1->rowCount(); ++row) {
      if (w.DBGridEh1->value(row, u"费用名称"_qs).toString() != feeName) continue;
      QTableView* view = w.DBGridEh1->view();
      const QRect cell = view->visualRect(view->model()->index(row, 1));
      ASSERT_TRUE(cell.isValid());
      test::click(view->viewport(), cell.center());
      return;
    }
    ADD_FAILURE() << "no item " << feeName.toStdString();
  }

  TFmain& openMain() {
    main_ = std::make_unique<TFmain>(dataModule());
    main_->prepareAfterLogin(false);
    QTreeWidgetItem* node = main_->TreeView1->topLevelItem(0);
    main_->TreeView1->setCurrentItem(node);
    main_->loadSelectedNode();
    return *main_;
  }
  int mainRowOf(const QString& address) {
    for (int row = 0; row < main_->householdCount(); ++row)
      if (main_->householdAddress(row) == address) return row;
    return -1;
  }
  // 收费录入 for the selected household, with `script` run in the charging window.
  bool chargeFromMain(const std::function<void(TFshoufei&)>& script) {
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
  ASSERT_EQ(main_->householdIconIndex(row), 0);  // owing
  prompt_.clear();

  // Part of the heating fee.
  ASSERT_TRUE(chargeFromMain([&](TFshoufei& w) {
    EXPECT_EQ(w.windowTitle(), u"热费收费"_qs);
    EXPECT_EQ(w.Edit1->text(), u"张三"_qs);
    EXPECT_EQ(w.Edit3->text(), kZhang);
    EXPECT_EQ(w.DBGridEh1->rowCount(), 2);
    EXPECT_EQ(w.Edit14->text(), u"0"_qs);  // two items: nothing chosen until a click
    EXPECT_EQ(w.dp1->date(), QDate::currentDate());
    clickItem(w, u"供暖年费"_qs);
    EXPECT_EQ(w.Edit14->text(), u"2026"_qs);
    EXPECT_EQ(w.Edit13->text(), u"980.5"_qs);
    EXPECT_EQ(w.Edit7->text(), u"980.5"_qs);
    EXPECT_EQ(w.Edit20->text(), u"980.5"_qs);
    EXPECT_EQ(w.Edit28->text(), u"2026-11-01"_qs);
    EXPECT_EQ(w.Labelqfid->text(), QString::number(heating));
    w.Edit7->setText(u"500"_qs);
    EXPECT_EQ(w.Edit8->text(), u"480.5"_qs);
    EXPECT_EQ(w.Edit22->text(), u"-480.5"_qs);
    w.Edit16->setText(u"FP-1"_qs);
    w.Button2->click();
    EXPECT_FALSE(w.isVisible());
  }));
  EXPECT_EQ(prompt_.texts(), QStringList{u"收费完毕"_qs});
  EXPECT_EQ(arrearsOf(heating), m("480.5"));
  TFshoufei& w = main_->chargingWindow();
  EXPECT_EQ(w.lastReceipt().customerName, u"张三"_qs);
  EXPECT_EQ(w.lastReceipt().amount, m("500"));
  EXPECT_EQ(w.lastReceipt().arrearsBefore, m("980.5"));
  EXPECT_EQ(w.lastReceipt().arrearsAfter, m("480.5"));
  EXPECT_EQ(w.lastReceipt().serialText, u"0000002"_qs);  // the company's first payment is 1
  EXPECT_EQ(w.lastReceiptKind(), ReceiptKind::ByStyle);

  // The rest, with change: the ledger and the receipt carry what was owed, not what was handed over.
  ASSERT_TRUE(chargeFromMain([&](TFshoufei& w) {
    EXPECT_EQ(w.Edit14->text(), u"0"_qs);  // the window was reset
    EXPECT_EQ(w.Edit7->text(), QString());
    clickItem(w, u"供暖年费"_qs);
    EXPECT_EQ(w.Edit12->text(), u"500"_qs);  // paid so far
    w.Edit7->setText(u"1000"_qs);
    EXPECT_EQ(w.Edit8->text(), u"0"_qs);
    EXPECT_EQ(w.Edit22->text(), u"519.5"_qs);
    w.Button2->click();
  }));
  EXPECT_EQ(arrearsOf(heating), Money::fromInteger(-1));  // settled and gone
  EXPECT_EQ(w.lastReceipt().amount, m("480.5"));
  EXPECT_EQ(w.lastReceipt().serialText, u"0000003"_qs);
  EXPECT_EQ(main_->householdIconIndex(row), 0);  // the opening fee is still owed

  // The opening fee split by method.
  session().shoukuan_fangshi = u"多种"_qs;
  ASSERT_TRUE(chargeFromMain([&](TFshoufei& w) {
    EXPECT_EQ(w.DBGridEh1->rowCount(), 1);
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
  const ResultTable row3 = db().select(
      u"select 交费金额,现金,银行卡,转账,发票号,操作员 from 交费明细表 where 流水号2=4"_qs);
  ASSERT_EQ(row3.rows.size(), 1);
  EXPECT_EQ(Money::fromRaw(row3.rows[0][0].toLongLong()), m("500"));
  EXPECT_EQ(Money::fromRaw(row3.rows[0][1].toLongLong()), m("300"));
  EXPECT_EQ(Money::fromRaw(row3.rows[0][2].toLongLong()), m("200"));
  EXPECT_EQ(Money::fromRaw(row3.rows[0][3].toLongLong()), Money());
  EXPECT_EQ(row3.rows[0][5].toString(), u"admin"_qs);
  EXPECT_EQ(db().scalar(u"select 是否欠费 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kZhang}}).toString(), u"否"_qs);
  EXPECT_EQ(main_->householdIconIndex(row), 2);  // redrawn as paid up
}

}  // namespace

HC_ON_BOTH_ENGINES(ChargingWindowTest);

}  // namespace hc
