/*
 * Exercises the customer card window, which shows one customer's details, arrears and payments for
 * a year. The card is reached in two ways: by double-clicking a household in the main window, or
 * by building it directly next to a charging window and calling `openFor`. The tests follow its
 * buttons into charging, editing and prepayment. They check that an archived year shows that
 * year's row and refuses charging when nothing is owed, and that a status change redraws the
 * household icon. They check that button states follow the session's rights, and that renewing the
 * lookup code asks first, shows the code once, logs the action without the digits, and rechecks
 * the stored right on each press.
 */
#include "gui/customers/genggai_zhuangtai.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>

#include "engine/charging/late_fees.h"
#include "engine/core/session.h"
#include "engine/lookup/household_lookup.h"
#include "gui/charging/shoufei.h"
#include "gui/customers/kehu_add2.h"
#include "gui/mainwindow/main.h"
#include "gui/prepay/yushou_gongnuanfei.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "platform/db/iso_date.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/mouse_events.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

const QString kZhang = u"幸福小区 1号楼-1单元-101"_qs;
const QString kLi = u"幸福小区 1号楼-1单元-102"_qs;
const QString kQian = u"幸福小区 1号楼-2单元-301"_qs;  // 未联网, not owing

class CustomerCardWindowTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // Seeding is skipped when the base fixture was skipped or failed.
    if (IsSkipped() || HasFailure()) return;
    test::fillSmallCompany(db());
    // Two customer types are added for the card's edit window to offer.
    db().exec(u"insert into 客户类型 (客户类型,热费标准,开户费单价,物业费标准) values "
              "('居民',250000,0,0),('商户',250000,0,0)"_qs);
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    session().zhinajin_gongshi = late_fee_formulas::kDaysTimesPercent;  // the card estimates by days
    session().zhinajin_baifenbi = Money::fromText(u"0.05");
  }
  void TearDown() override {
    // The main window goes before the schema it reads from is torn down.
    main_.reset();
    SchemaTest::TearDown();
  }
  // The main window showing the households of 幸福小区 1号楼.
  TFmain& mainWindow() {
    // Each call builds a new main window, replacing any earlier one held in `main_`.
    main_ = std::make_unique<TFmain>(dataModule());
    main_->prepareAfterLogin(false);
    main_->show();
    // Walks down from the first top-level node by display name, through region, district and
    // building. The check below records a failure if the walk did not reach 1号楼.
    QTreeWidgetItem* node = main_->TreeView1->topLevelItem(0);
    for (const QString& name : {u"一区"_qs, u"幸福小区"_qs, u"1号楼"_qs})
      for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == name) node = node->child(i);
    EXPECT_EQ(node->text(0), u"1号楼"_qs);
    main_->TreeView1->setCurrentItem(node);
    // Setting the current item alone does not load households; this call fills the household list
    // that `rowOf` reads.
    main_->loadSelectedNode();
    return *main_;
  }
  int rowOf(const QString& address) {
    // Returns -1 when the address is not among the loaded households.
    for (int row = 0; row < main_->householdCount(); ++row)
      if (main_->householdAddress(row) == address) return row;
    return -1;
  }
  // Double-clicks the household's icon, as the clerk opens the card.
  void doubleClickHousehold(const QString& address) {
    const int row = rowOf(address);
    ASSERT_GE(row, 0);
    main_->selectHousehold(row);
    // The double-click lands at the centre of the selected item's rectangle in the viewport, where
    // a real click would be delivered.
    const QRect at = main_->ListView1->visualRect(main_->ListView1->currentIndex());
    test::doubleClick(main_->ListView1->viewport(), at.center());
  }
  static QStringList lines(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      QStringList cells;
      for (int c = 0; c < list->columnCount(); ++c) cells << list->topLevelItem(i)->text(c);
      // Each arrears line becomes its columns joined by single spaces, such as year, item, amount
      // with late fee, and late fee.
      out << cells.join(u' ');
    }
    return out;
  }

  test::ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> main_;
};

TEST_P(CustomerCardWindowTest, OpensFromAHouseholdWithItsItemsAndLeadsToCharging) {
  // A year whose cut-off was ten days ago: 100 × 0.05 % × 10 days = 0.5 estimated.
  db().exec(u"insert into 收费年度 (收费年度, 收费截止日期) values ('2020', :日期)"_qs,
            {{u"日期"_qs, isoDate(QDate::currentDate().addDays(-10))}});
  // Zhang owes 1000000 for 2020 heating and 300000 for 2026 property. These display as 100 and 30,
  // and the 2020 line gains the 0.5 estimate, giving 100.5.
  db().exec(u"insert into 欠费明细表 (联系地址, 交费年度, 费用名称, 费用金额, 欠费金额) values "
            "(:地址, '2020', '供暖年费', 1000000, 1000000), (:地址, '2026', '物业费', 300000, 300000)"_qs,
            {{u"地址"_qs, kZhang}});
  mainWindow();
  bool charged = false;
  const bool opened = test::onModal<TFgenggai_zhuangtai>(
      [&] { doubleClickHousehold(kZhang); },
      [&](TFgenggai_zhuangtai& card) {
        EXPECT_EQ(card.windowTitle(), u"更改状态"_qs);
        EXPECT_EQ(card.GroupBox1->title(), u"当前年度：2026"_qs);
        EXPECT_EQ(card.DBEdit3->text(), u"张三"_qs);
        EXPECT_EQ(card.DBEdit6->text(), kZhang);
        EXPECT_TRUE(card.DBEdit3->isReadOnly());
        EXPECT_EQ(lines(card.ListView1), (QStringList{u"2020 供暖年费 100.5 0.5"_qs, u"2026 物业费 30 0"_qs}));
        // The charging window must open for the same customer the card shows. `charged` records
        // that it appeared at all.
        charged = test::onModal<TFshoufei>([&] { card.SpeedButton1->click(); },
                                           [&](TFshoufei& charging) { EXPECT_EQ(charging.customerKey(), kZhang); });
      });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(charged);
}

TEST_P(CustomerCardWindowTest, ArchivedYearCardRefusesChargingWithoutItemsAndOpensPrepayment) {
  TFshoufei charging(db(), dataModule().folder().path());
  // The card is built directly and given the charging window it hands off to, so no main window is
  // needed.
  TFgenggai_zhuangtai card(db(), charging, dataModule().folder().path());
  card.openFor(kLi, u"2025"_qs);
  EXPECT_EQ(card.GroupBox1->title(), u"当前年度：2025"_qs);
  EXPECT_EQ(card.DBEdit3->text(), u"李四(旧)"_qs);  // that year's archived row
  EXPECT_EQ(card.ListView1->topLevelItemCount(), 0);
  EXPECT_EQ(card.DBGridEh2->rowCount(), 1);  // the payment of 2026 shows in every year's card
  // With no arrears, the charge button shows a message instead of opening charging, so `onModal`
  // reports that no window appeared.
  EXPECT_FALSE(test::onModal<TFshoufei>([&] { card.SpeedButton1->click(); }, [](TFshoufei&) {}));
  EXPECT_EQ(prompt_.lastText(), u"没有欠费记录"_qs);
  EXPECT_TRUE(test::onModal<TFyushou_gongnuanfei>([&] { card.SpeedButton3->click(); },
                                                  [](TFyushou_gongnuanfei& prepay) {
                                                    // Prepayment takes the address and the current
                                                    // customer name, not the archived name with its
                                                    // suffix.
                                                    EXPECT_EQ(prepay.Edit3->text(), kLi);
                                                    EXPECT_EQ(prepay.Edit1->text(), u"李四"_qs);
                                                  }));

  // With the current year cleared, asking for 2025 falls back to the current customer row after
  // telling the clerk.
  session().dangqian_niandu.clear();
  card.openFor(kLi, u"2025"_qs);
  EXPECT_EQ(prompt_.lastText(), u"您还未设置当前年度，打开当前临时客户资料"_qs);
  EXPECT_EQ(card.DBEdit3->text(), u"李四"_qs);
}

TEST_P(CustomerCardWindowTest, StatusChangeRedrawsTheHousehold) {
  TFmain& w = mainWindow();
  // The household's icon index before the status change; after the save it must change without
  // reloading the main window.
  EXPECT_EQ(w.householdIconIndex(rowOf(kQian)), 1);
  bool edited = false;
  test::onModal<TFgenggai_zhuangtai>([&] { doubleClickHousehold(kQian); }, [&](TFgenggai_zhuangtai& card) {
    EXPECT_TRUE(card.SpeedButton2->isEnabled());
    edited = test::onModal<Tkehu_add2>([&] { card.SpeedButton2->click(); }, [&](Tkehu_add2& edit) {
      EXPECT_EQ(edit.GroupBox1->title(), u"当前年度：2026"_qs);
      const int i = edit.DBComboBox1->findText(u"未签协议"_qs);
      ASSERT_GE(i, 0);
      edit.DBComboBox1->setCurrentIndex(i);
      // `setCurrentIndex` does not emit `activated`, which Qt sends only on user choice, so the
      // signal is raised by hand to run the window's handler.
      Q_EMIT edit.DBComboBox1->activated(i);
      edit.Button1->click();
      // On failure, the message carries every prompt shown, to explain why the save was not
      // accepted.
      EXPECT_EQ(edit.result(), QDialog::Accepted) << prompt_.texts().join(u'|').toStdString();
    });
  });
  EXPECT_TRUE(edited);
  EXPECT_EQ(db().scalar(u"select 当前状态 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kQian}}).toString(),
            u"未签协议"_qs);
  EXPECT_EQ(w.householdIconIndex(rowOf(kQian)), 4);
}

TEST_P(CustomerCardWindowTest, ButtonsFollowTheOperatorsRights) {
  // The two rights strings have zeros that, as the expectations below show, turn off the charge
  // and edit buttons and leave prepayment on.
  session().right1 = u"10111111111111111111"_qs;
  session().right2 = u"01111111111111111111"_qs;
  TFshoufei charging(db(), dataModule().folder().path());
  TFgenggai_zhuangtai card(db(), charging, dataModule().folder().path());
  card.openFor(kZhang, u"2026"_qs);
  EXPECT_FALSE(card.SpeedButton1->isEnabled());
  EXPECT_FALSE(card.SpeedButton2->isEnabled());
  EXPECT_TRUE(card.SpeedButton3->isEnabled());
}

TEST_P(CustomerCardWindowTest, RenewsTheLookupCodeAfterAskingAndShowsItOnce) {
  TFshoufei charging(db(), dataModule().folder().path());
  TFgenggai_zhuangtai card(db(), charging, dataModule().folder().path());
  card.openFor(kZhang, u"2026"_qs);
  ASSERT_TRUE(card.renewLookupCodeButton->isEnabled());
  // Counts every stored lookup code; the seeded company starts with none.
  auto codeRows = [&] { return db().scalar(u"select count(*) from 查询码"_qs).toInt(); };

  prompt_.answerConfirm(false);
  card.renewLookupCodeButton->click();
  // Declining the confirmation stores no code.
  EXPECT_EQ(codeRows(), 0);

  prompt_.clear();
  prompt_.answerConfirm(true);
  card.renewLookupCodeButton->click();
  const QStringList shown = prompt_.texts(test::ScriptedPrompt::Kind::Information);
  ASSERT_EQ(shown.size(), 1) << prompt_.texts().join(u'\n').toStdString();
  // The code is shown once, as three groups of four digits, inside the fixed sentence.
  const QRegularExpressionMatch m =
      QRegularExpression(u"^新查询码：(\\d{4} \\d{4} \\d{4})，请告知客户并妥善保管$"_qs).match(shown.first());
  ASSERT_TRUE(m.hasMatch()) << shown.first().toStdString();
  // The shown code, spaces included, must open Zhang's account at the current time.
  EXPECT_TRUE(lookupHouseholdAccount(db(), kZhang, m.captured(1), QDateTime::currentDateTime()));
  const ResultTable log = db().select(u"select 用户名, 行为, 备注 from 运行日志 where 行为='更换查询码'"_qs);
  ASSERT_EQ(log.rowCount(), 1);
  // The log entry names the address, not the code.
  EXPECT_EQ(log.rows[0][2].toString(), kZhang);
  const QString digits = m.captured(1).remove(u' ');
  // No log row, action plus remark, may contain the first eight digits of the new code.
  for (const QVariantList& r : db().select(u"select 行为, 备注 from 运行日志"_qs).rows)
    EXPECT_FALSE((r[0].toString() + r[1].toString()).contains(digits.left(8)));

  // The right was taken away at another workstation: refused, the code stays.
  setStoredRight(session().yonghuming, 1, 7, false);
  prompt_.clear();
  prompt_.answerConfirm(true);
  card.renewLookupCodeButton->click();
  EXPECT_TRUE(prompt_.texts(test::ScriptedPrompt::Kind::Information).isEmpty());
  ASSERT_EQ(prompt_.texts(test::ScriptedPrompt::Kind::Warning).size(), 1);
  // The refusal names the right that was missing, and the code from before keeps working.
  EXPECT_TRUE(prompt_.texts(test::ScriptedPrompt::Kind::Warning).first().contains(u"当年客户资料修改"_qs));
  EXPECT_TRUE(lookupHouseholdAccount(db(), kZhang, m.captured(1), QDateTime::currentDateTime()));

  // Without the right in the session the button is off.
  session().right1 = u"1111110111111111"_qs;
  card.openFor(kZhang, u"2026"_qs);
  // Reopening reads the session's rights again, so the button is disabled before any press.
  EXPECT_FALSE(card.renewLookupCodeButton->isEnabled());
}

HC_ON_BOTH_ENGINES(CustomerCardWindowTest);

}  // namespace
}  // namespace hc
