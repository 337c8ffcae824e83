/*
 * Exercises three batch windows and the main-menu entries that open them: adding late fees for a
 * year, converting non-payers to stopped heating, and generating a year's property fees. SetUp
 * seeds one year whose deadline has passed and one still far ahead. addCustomer and addItem bind
 * amounts in Money raw units. items() reads a customer's items back, in insertion order, as "name
 * late-fee arrears" strings, so a whole outcome is checked in one comparison.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "engine/core/session.h"
#include "gui/charging/chengpi_zhinajin.h"
#include "gui/charging/weijiaofei_chengpi_zhuantinggong.h"
#include "gui/charging/wuyefei_shengcheng.h"
#include "gui/mainwindow/main.h"
#include "platform/db/database.h"
#include "support/modal_poll.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

using Kind = ScriptedPrompt::Kind;

// Wraps the Money raw integer, the form in which amounts are stored, for binding into queries.
QVariant raw(const char* text) { return QVariant::fromValue(Money::fromText(QString::fromUtf8(text)).raw()); }

class BatchChargesWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    setDatabaseYear(session().dangqian_niandu);
    // 2025's deadline is long past, 2026's still far ahead.
    db().exec(u"insert into 收费年度 (收费年度,收费截止日期) values ('2025','2001-01-01'),('2026','2099-12-31')"_qs);
  }
  // Area 80 and standard 25 feed the stop-fee case below: 80 × 25 × 20% = 400. Every customer
  // starts in use, owing, with no late fee and no stop fee due.
  void addCustomer(const QString& address, const char* heatingFee = "2580", const char* propertyTotal = "0") {
    db().exec(u"insert into 客户资料 (联系地址,客户姓名,当前状态,供热面积,供热标准,热费金额,滞纳金,物业费单价,物业费总额,"
              "是否欠费,应收停供费) values (:a,:a,'使用',:area,:std,:h,0,1,:p,'是',0)"_qs,
              {{u"a"_qs, address}, {u"area"_qs, raw("80")}, {u"std"_qs, raw("25")}, {u"h"_qs, raw(heatingFee)},
               {u"p"_qs, raw(propertyTotal)}});
  }
  void addItem(const QString& address, const QString& name, const char* amount = "2580") {
    // Every item is for 2026 with no late fee yet, its arrears equal to its fee.
    db().exec(u"insert into 欠费明细表 (联系地址,交费年度,费用名称,费用金额,欠费金额,滞纳金) values (:a,'2026',:n,:x,:x,0)"_qs,
              {{u"a"_qs, address}, {u"n"_qs, name}, {u"x"_qs, raw(amount)}});
  }
  // "name late-fee arrears" of the customer's items, in order.
  QStringList items(const QString& address) {
    QStringList out;
    // Ordering by 编号 keeps insertion order, so expected lists follow the order of the addItem
    // calls.
    for (const QVariantList& r : db().select(u"select 费用名称,滞纳金,欠费金额 from 欠费明细表 where 联系地址=:a order by 编号"_qs,
                                             {{u"a"_qs, address}})
                                     .rows)
      out.append(u"%1 %2 %3"_qs.arg(r[0].toString(), Money::fromRaw(r[1].toLongLong()).toFixed(2),
                                    Money::fromRaw(r[2].toLongLong()).toFixed(2)));
    return out;
  }
  template <typename T>
  static T* child(QWidget* window, const char* name) {
    T* c = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Column 1 of each top-level row holds the address.
  static QStringList listedAddresses(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out.append(list->topLevelItem(i)->text(1));
    return out;
  }

  ScriptedPrompt prompt_;
};

TEST_P(BatchChargesWindowsTest, AnnualLateFeesWarnBeforeTheDeadlineAndChargeHeatingItemsOnce) {
  // 3% of the 2580 annual fee is 77.4, which this precision setting turns into 77, so the heating
  // item's arrears become 2580 + 77 = 2657.
  session().zhinajin_gongshi = u"年费百分比"_qs;
  session().zhinajin_baifenbi = Money::fromInteger(3);
  session().jisuan_jingdu = u"取整"_qs;
  addCustomer(u"甲"_qs);
  addItem(u"甲"_qs, u"供暖年费"_qs);
  addItem(u"甲"_qs, u"开户费"_qs, "500");
  addItem(u"甲"_qs, u"物业费"_qs, "120");

  TFchengpi_zhinajin w(db());
  w.show();
  auto* years = child<QComboBox>(&w, "ComboBox1");
  auto* note = child<QLabel>(&w, "Label3");
  EXPECT_EQ(years->currentText(), u"2026"_qs);
  EXPECT_EQ(years->count(), 2);
  // Label3 shows while the chosen year's 2099 deadline is still ahead and hides for 2025, whose
  // deadline is past.
  EXPECT_TRUE(note->isVisible());
  years->setCurrentText(u"2025"_qs);
  EXPECT_FALSE(note->isVisible());
  years->setCurrentText(u"2026"_qs);

  // Only the heating item takes a late fee; the opening and property items stay at zero late fee
  // and keep their amounts.
  const QStringList charged{u"供暖年费 77.00 2657.00"_qs, u"开户费 0.00 500.00"_qs, u"物业费 0.00 120.00"_qs};
  for (int run = 0; run < 2; ++run) {  // the note does not block, and a second run adds nothing
    child<QPushButton>(&w, "Button1")->click();
    EXPECT_EQ(prompt_.lastText(), u"滞纳金处理完毕"_qs);
    EXPECT_EQ(items(u"甲"_qs), charged);
  }
  // The customer's own late-fee total matches the single 77, not twice it after the two runs.
  EXPECT_EQ(db().scalar(u"select 滞纳金 from 客户资料"_qs).toLongLong(), raw("77").toLongLong());
}

TEST_P(BatchChargesWindowsTest, StoppingListsNonPayersAndStopsOnlyTheTickedOnes) {
  // With stop fees on at a ratio of 20, the stop fee works out as area × standard × 20%: 80 × 25 ×
  // 0.2 = 400, not 20% of the 2580 annual fee.
  session().tinggongfei = u"是"_qs;
  session().tinggongfei_bilv = Money::fromInteger(20);
  for (const QString& a : {u"甲"_qs, u"乙"_qs, u"丙"_qs}) {
    addCustomer(a);
    addItem(a, u"供暖年费"_qs);
  }
  // Any 2026 heating payment, here 100, keeps that customer off the non-payer list.
  db().exec(u"insert into 交费明细表 (联系地址,交费年度,费用名称,交费金额,流水号2) values ('乙','2026','供暖年费',100,1)"_qs);

  TFUweijiaofei_chengpi_zhuantinggong w(db());
  w.show();
  auto* list = child<QTreeWidget>(&w, "CheckListBox1");
  // Converting with an empty list only warns and changes nothing.
  child<QPushButton>(&w, "Button2")->click();  // nothing listed, nothing ticked
  EXPECT_EQ(prompt_.messages().last().kind, Kind::Warning);

  child<QPushButton>(&w, "Button1")->click();
  ASSERT_EQ(listedAddresses(list), (QStringList{u"甲"_qs, u"丙"_qs}));
  // Column 2 shows 80.00, the area addCustomer gives.
  EXPECT_EQ(list->topLevelItem(0)->text(2), u"80.00"_qs);
  child<QCheckBox>(&w, "CheckBox1")->click();  // 全选, then untick 丙
  list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  child<QPushButton>(&w, "Button2")->click();

  EXPECT_EQ(prompt_.lastText(), u"转换完毕"_qs);
  // The ticked customer's heating item is replaced by a single stop-fee item and its state
  // changes; the unticked one keeps its item untouched.
  EXPECT_EQ(items(u"甲"_qs), QStringList{u"停供费 0.00 400.00"_qs});
  EXPECT_EQ(db().scalar(u"select 当前状态 from 客户资料 where 联系地址='甲'"_qs).toString(), u"停供"_qs);
  EXPECT_EQ(items(u"丙"_qs), QStringList{u"供暖年费 0.00 2580.00"_qs});
  EXPECT_EQ(listedAddresses(list), QStringList{u"丙"_qs});  // listed again after the conversion
}

TEST_P(BatchChargesWindowsTest, PropertyFeesAskFirstAndAreGeneratedOncePerYear) {
  // The property total of 120 becomes the generated item's amount.
  addCustomer(u"甲"_qs, "2580", "120");
  {
    TFwuyefei_shengcheng w(db());
    auto* year = child<QSpinBox>(&w, "SpinEdit1");
    // The year box starts at 2009, not at the session year, so it is set explicitly before
    // generating.
    EXPECT_EQ(year->value(), 2009);
    year->setValue(2026);
    // Refusing the confirm writes nothing; the next click's confirm is accepted, the item is
    // generated and the dialog ends accepted.
    prompt_.answerConfirm(false);
    child<QPushButton>(&w, "Button1")->click();
    EXPECT_EQ(prompt_.lastText(), u"确实要生成2026年度物业费欠费吗？"_qs);
    EXPECT_TRUE(items(u"甲"_qs).isEmpty());

    child<QPushButton>(&w, "Button1")->click();
    EXPECT_EQ(prompt_.lastText(), u"物业费生成完毕"_qs);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(items(u"甲"_qs), QStringList{u"物业费 0.00 120.00"_qs});
  }
  // A fresh window for the same year finds that year already generated and warns instead of adding
  // a second item.
  TFwuyefei_shengcheng again(db());
  child<QSpinBox>(&again, "SpinEdit1")->setValue(2026);
  child<QPushButton>(&again, "Button1")->click();
  EXPECT_EQ(prompt_.messages().last().kind, Kind::Warning);
  EXPECT_EQ(prompt_.lastText(), u"2026年度物业费已经生成，不能重复生成"_qs);
  EXPECT_EQ(items(u"甲"_qs), QStringList{u"物业费 0.00 120.00"_qs});
}

TEST_P(BatchChargesWindowsTest, TheMenuEntriesOpenTheirWindows) {
  // Deleting the years first keeps them from clashing with the ones fillSmallCompany inserts.
  db().exec(u"delete from 收费年度"_qs);  // the company brings its own years
  fillSmallCompany(db());
  TFmain main(dataModule());
  main.prepareAfterLogin(false);
  // Each entry must open a modal dialog whose object name equals the window's class name;
  // SCOPED_TRACE tags any failure with the entry.
  for (const auto& [entry, window] : {std::pair{"N35", "TFchengpi_zhinajin"},
                                      std::pair{"N47", "TFUweijiaofei_chengpi_zhuantinggong"},
                                      std::pair{"N50", "TFwuyefei_shengcheng"}}) {
    SCOPED_TRACE(entry);
    QString opened;
    // onModal triggers the entry and runs the callback on the dialog while it is shown.
    onModal<QDialog>([&] { main.item(QString::fromLatin1(entry))->trigger(); },
                     [&](QDialog& dialog) { opened = dialog.objectName(); });
    EXPECT_EQ(opened, QString::fromLatin1(window));
  }
}

// Instantiates the parameterized suite so its TEST_P cases run.
HC_ON_BOTH_ENGINES(BatchChargesWindowsTest);

}  // namespace
}  // namespace hc::test
