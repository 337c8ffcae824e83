/*
 * Drives the three customer entry windows: new or edited current-year customers, an archived
 * year's row, and historic entry over several years. Each control is set through `choose` or
 * `type`, which raise the signals a clerk's action would, so the windows compose the address and
 * derive the fee. Saves are checked through the prompts recorded by `prompt`, the dialog result,
 * and the rows and fee items written to the database. The tests cover the refused saves, which
 * leave the window open and write nothing, and the paid lock that freezes fee-related boxes once a
 * payment exists.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "engine/customers/customer_entry_fixture.h"
#include "engine/customers/customer_entry_save.h"
#include "gui/customers/kehu_add.h"
#include "gui/customers/kehu_add2.h"
#include "gui/customers/kehu_add_lishi.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

const QString kA = u"幸福小区1号楼101"_qs;
const QString kB = u"幸福小区1号楼102"_qs;

void choose(QComboBox* box, const QString& text) {
  // The choice must exist; otherwise the helper stops with a failure naming the missing text.
  const int i = box->findText(text);
  ASSERT_GE(i, 0) << text.toStdString();
  box->setCurrentIndex(i);
  // A programmatic index change does not emit `activated`, so it is raised here to run the
  // window's handler, as a clerk's pick would.
  Q_EMIT box->activated(i);
}

// Typing as the clerk does: the text changes and the edit signal follows
// (QTest cannot type Chinese characters).
void type(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  Q_EMIT edit->textEdited(text);
}

class CustomerWindowTest : public CustomerEntryTest {
 protected:
  void SetUp() override {
    CustomerEntryTest::SetUp();
    // Seeding is skipped when the base fixture was skipped or failed.
    if (IsSkipped() || HasFailure()) return;
    // Adds one building, so region, district and building boxes each have exactly the choices the
    // tests pick.
    db().exec(u"insert into 大楼信息 (供热站,小区名称,大楼名称) values ('一区','幸福小区','1号楼')"_qs);
    // The prompt recorder is made after the base setup and dropped before its teardown, so it only
    // spans the window's lifetime.
    prompt = std::make_unique<ScriptedPrompt>();
  }
  void TearDown() override {
    prompt.reset();
    CustomerEntryTest::TearDown();
  }

  // A new customer typed in through the controls, as a clerk would.
  void fillNewCustomer(Tkehu_add& w, const QString& room) {
    // The boxes are picked in order from type down to building, then room, name, heating area 40.5
    // and status 使用.
    choose(w.DBComboBox2, u"居民"_qs);
    choose(w.regionBox, u"一区"_qs);
    choose(w.DBComboBox3, u"幸福小区"_qs);
    choose(w.DBComboBox4, u"1号楼"_qs);
    type(w.DBEdit13, room);
    type(w.DBEdit3, u"张三"_qs);
    type(w.DBEdit2, u"40.5"_qs);
    choose(w.DBComboBox1, u"使用"_qs);
  }
  qint64 idOf(const QString& address) {
    // Looks up the current customer's Id by its full address, as `openForEdit` requires.
    return value(u"select Id from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, address}}).toLongLong();
  }

  std::unique_ptr<ScriptedPrompt> prompt;
};

TEST_P(CustomerWindowTest, NewCustomerComposesItsAddressDerivesItsFeeAndSaves) {
  Tkehu_add w(db());
  w.openForNew();
  w.show();
  fillNewCustomer(w, u"101"_qs);
  // 40.5 square metres times the standard 22.8 is 923.4, shown rounded as 923.
  EXPECT_EQ(w.DBEdit6->text(), u"22.8"_qs);
  EXPECT_EQ(w.DBEdit10->text(), u"923"_qs);
  // The address is district, building and room run together: 幸福小区 + 1号楼 + 101.
  EXPECT_EQ(w.DBEdit7->text(), kA);
  EXPECT_TRUE(w.cb1->isVisible() && w.cb1->isChecked());
  // The floor joins the address only with "加入地址".
  type(w.DBEdit12, u"1"_qs);
  w.CheckBox1->setChecked(true);
  type(w.DBEdit13, u"101"_qs);
  // With the checkbox on, floor 1 is placed before room 101, which gives 1101.
  EXPECT_EQ(w.DBEdit7->text(), u"幸福小区1号楼1101"_qs);
  w.CheckBox1->setChecked(false);
  // Retyping the room after unchecking rebuilds the address without the floor, back to kA.
  type(w.DBEdit13, u"101"_qs);
  // Building area over the ratio gives the heating area.
  type(w.DBEdit11, u"1.25"_qs);
  // 50.625 divided by the ratio 1.25 is 40.5, which matches the heating area already typed.
  type(w.DBEdit9, u"50.625"_qs);
  EXPECT_EQ(w.DBEdit2->text(), u"40.5"_qs);

  QTest::mouseClick(w.Button1, Qt::LeftButton);
  // One confirmation, then one message per generated fee item: the 923 heating fee and the 300
  // opening fee.
  EXPECT_EQ(prompt->texts(), (QStringList{u"您确实要创建或者修改该客户2026年度的资料吗？"_qs, u"生成923供暖年费"_qs,
                                          u"生成300元开户费"_qs}));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(w.savedAddress(), kA);
  EXPECT_EQ(items(kA, u"2026"_qs), (QStringList{u"供暖年费 923"_qs, u"开户费 300"_qs}));
}

TEST_P(CustomerWindowTest, SaveChecksShowTheirMessagesAndWriteNothing) {
  CustomerSaveRequest existing;
  existing.record = record(kA);
  existing.year = u"2026"_qs;
  // An empty refusal means kA is already saved, so the last case below collides with it.
  ASSERT_EQ(saveCustomer(db(), existing, session()).refusal, QString());

  Tkehu_add w(db());
  w.openForNew();
  w.show();
  fillNewCustomer(w, u"101"_qs);
  // The cases run in order on the same window, and each one restores what the previous case broke
  // before breaking the next check.
  const struct {
    std::function<void()> change;
    QString message;
  } cases[] = {
      {[&] { w.DBEdit7->clear(); }, u"请填写客户地址"_qs},
      {[&] { type(w.DBEdit7, kB); type(w.DBEdit2, u"四十"_qs); }, u"供热面积“四十”不是有效的数字"_qs},
      {[&] { type(w.DBEdit2, u"40.5"_qs); type(w.DBEdit10, u""_qs); }, u"热费金额不能为空"_qs},
      {[&] { type(w.DBEdit10, u"923"_qs); type(w.DBEdit7, kA); }, u"该客户的联系地址已经重复，录入失败"_qs},
  };
  for (const auto& c : cases) {
    c.change();
    prompt->clear();
    // Every refused save keeps the window open for correction.
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(prompt->lastText(), c.message);
    EXPECT_TRUE(w.isVisible());
  }
  // Only the customer saved outside the window exists; no refused save wrote a row.
  EXPECT_EQ(value(u"select count(*) from 客户资料"_qs).toInt(), 1);

  // A database failure rolls back and says so.
  type(w.DBEdit7, kB);
  // Dropping the arrears table makes the fee step fail after the customer row would have been
  // written.
  db().exec(u"drop table 欠费明细表"_qs);
  prompt->clear();
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  EXPECT_TRUE(prompt->lastText().startsWith(u"保存失败，错误提示："_qs)) << prompt->lastText().toStdString();
  // The customer count is unchanged, so the customer row from this save was rolled back along with
  // the failed fee step.
  EXPECT_EQ(value(u"select count(*) from 客户资料"_qs).toInt(), 1);
}

TEST_P(CustomerWindowTest, SaveAndContinueCarriesItsValuesIntoTheNextCustomer) {
  Tkehu_add w(db());
  w.openForNew();
  w.show();
  fillNewCustomer(w, u"101"_qs);
  QTest::mouseClick(w.Button3, Qt::LeftButton);
  // One question per customer; what the save produced goes to the window's own line.
  EXPECT_EQ(prompt->texts(), QStringList{u"您确实要创建和修改该客户2026年度的资料吗？"_qs});
  EXPECT_EQ(w.savedNote->text(), u"已保存 %1，生成923供暖年费，生成300元开户费。请继续录入新客户"_qs.arg(kA));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.DBComboBox2->currentText(), u"居民"_qs);
  EXPECT_EQ(w.DBComboBox4->currentText(), u"1号楼"_qs);
  // Type, building, heating area and status carry over. Room and name are cleared for the next
  // customer.
  EXPECT_EQ(w.DBEdit2->text(), u"40.5"_qs);
  EXPECT_EQ(w.DBComboBox1->currentText(), u"使用"_qs);
  EXPECT_EQ(w.DBEdit13->text(), QString());
  EXPECT_EQ(w.DBEdit3->text(), QString());

  type(w.DBEdit13, u"102"_qs);
  type(w.DBEdit3, u"李四"_qs);
  // Typing a new room alone recomposes the address from the carried district and building.
  EXPECT_EQ(w.DBEdit7->text(), kB);
  QTest::mouseClick(w.Button3, Qt::LeftButton);
  EXPECT_EQ(value(u"select count(*) from 客户资料"_qs).toInt(), 2);
  // The second customer gets the same fee items, derived from the carried heating area.
  EXPECT_EQ(items(kB, u"2026"_qs), (QStringList{u"供暖年费 923"_qs, u"开户费 300"_qs}));
}

TEST_P(CustomerWindowTest, EditRefusesADuplicateAddressAndHonoursThePaidLock) {
  for (const QString& address : {kA, kB}) {
    CustomerSaveRequest add;
    add.record = record(address);
    add.year = u"2026"_qs;
    ASSERT_EQ(saveCustomer(db(), add, session()).refusal, QString());
  }
  // Without a charge year an edited address is composed again; onto another
  // customer's it is refused.
  session().dangqian_niandu.clear();
  {
    Tkehu_add w(db());
    ASSERT_TRUE(w.openForEdit(idOf(kA)));
    w.show();
    // The address box stays disabled during editing; the address only changes through its parts,
    // such as the room.
    EXPECT_FALSE(w.DBEdit7->isEnabled());
    type(w.DBEdit13, u"102"_qs);
    EXPECT_EQ(w.DBEdit7->text(), kB);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(prompt->lastText(), u"该客户修改后的地址和其他客户地址重复，修改失败"_qs);
    type(w.DBEdit13, u"103"_qs);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // Refusing the 102 save left the dialog open, and the later save with room 103 wrote the
    // edited address.
    EXPECT_EQ(value(u"select count(*) from 客户资料 where 联系地址='幸福小区1号楼103'"_qs).toInt(), 1);
  }
  session().dangqian_niandu = u"2026"_qs;

  // Paid: type, status and fee boxes are locked and only the row is saved.
  addPayment(kB, u"2026"_qs, u"供暖年费"_qs, 100);
  {
    Tkehu_add w(db());
    ASSERT_TRUE(w.openForEdit(idOf(kB)));
    w.show();
    EXPECT_TRUE(w.paidLock());
    // Type, status and the cb2 box are all locked once the year has a payment.
    EXPECT_FALSE(w.DBComboBox2->isEnabled() || w.DBComboBox1->isEnabled() || w.cb2->isEnabled());
    EXPECT_FALSE(w.DBEdit7->isEnabled());
    type(w.DBEdit8, u"0451-8"_qs);
    QTest::mouseClick(w.Button1, Qt::LeftButton);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    // With the lock on, the phone change still saves.
    EXPECT_EQ(value(u"select 联系电话 from 客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kB}}).toString(), u"0451-8"_qs);
  }

  // A payment taken while the window is open stops the save.
  const qint64 c = idOf(u"幸福小区1号楼103"_qs);
  Tkehu_add w(db());
  ASSERT_TRUE(w.openForEdit(c));
  w.show();
  EXPECT_FALSE(w.paidLock());
  type(w.DBEdit3, u"王五"_qs);
  // The payment is added after the window opened, so the window's own lock state is stale when it
  // saves.
  addPayment(u"幸福小区1号楼103"_qs, u"2026"_qs, u"供暖年费"_qs, 100);
  prompt->clear();
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  EXPECT_EQ(prompt->lastText(), paidLockChangedMessage());
  EXPECT_TRUE(w.isVisible());
  // The refused save left the name as it was stored.
  EXPECT_EQ(value(u"select 客户姓名 from 客户资料 where Id=:id"_qs, {{u"id"_qs, c}}).toString(), u"张三"_qs);
}

TEST_P(CustomerWindowTest, YearEditSavesTheArchivedRow) {
  // The archived 2025 row is stored at scaled values: 405000, 228000 and 9230000 are the 40.5
  // area, 22.8 standard and 923 fee.
  db().exec(u"insert into 历史客户资料 (联系地址,年度,客户姓名,客户类型,客户地区,小区名称,当前状态,供热面积,供热标准,热费金额,是否欠费) "
            "values (:a,'2025','张三','居民','一区','幸福小区','使用',405000,228000,9230000,'是')"_qs,
            {{u"a"_qs, kA}});
  addItem(kA, u"2025"_qs, u"供暖年费"_qs, 923);
  Tkehu_add2 w(db());
  ASSERT_TRUE(w.openFor(kA, u"2025"_qs));
  w.show();
  EXPECT_EQ(w.GroupBox1->title(), u"当前年度：2025"_qs);
  // Address and fee amount cannot be edited on an archived year's row.
  EXPECT_FALSE(w.DBEdit7->isEnabled() || w.DBEdit10->isEnabled());
  choose(w.DBComboBox1, u"停供"_qs);
  // Picking 停供 ticks cb3 on its own.
  EXPECT_TRUE(w.cb3->isChecked());
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  EXPECT_EQ(prompt->texts(), (QStringList{u"您确实要修改该客户2025年度的资料吗？"_qs, u"生成277元停供费"_qs}));
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // After the save, the year's only item is the stop-supply fee; the heating fee item is gone.
  EXPECT_EQ(items(kA, u"2025"_qs), QStringList{u"停供费 277"_qs});
  EXPECT_EQ(value(u"select 当前状态 from 历史客户资料"_qs).toString(), u"停供"_qs);
}

TEST_P(CustomerWindowTest, HistoricEntryWritesTheOtherYears) {
  Tkehu_add_lishi w(db());
  w.openForNew();
  w.show();
  // The historic window does not offer the 仅开户 status.
  EXPECT_EQ(w.DBComboBox1->findText(u"仅开户"_qs), -1);
  choose(w.DBComboBox6, u"2025"_qs);
  choose(w.DBComboBox2, u"居民"_qs);
  choose(w.regionBox, u"一区"_qs);
  choose(w.DBComboBox3, u"幸福小区"_qs);
  choose(w.DBComboBox4, u"1号楼"_qs);
  type(w.DBEdit13, u"101"_qs);
  EXPECT_EQ(w.DBEdit7->text(), kA);
  type(w.DBEdit3, u"张三"_qs);
  type(w.DBEdit2, u"40.5"_qs);
  choose(w.DBComboBox1, u"使用"_qs);
  // Edit3 lists the extra years to write; a year equal to the current one is refused.
  type(w.Edit3, u"2026"_qs);
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  EXPECT_EQ(prompt->lastText(), u"2026年度和当前年度重复"_qs);
  type(w.Edit3, u"2023,2024"_qs);
  prompt->clear();
  QTest::mouseClick(w.Button1, Qt::LeftButton);
  // Heating fees come first for the chosen year, then for each listed year in typed order. A
  // single opening fee follows.
  EXPECT_EQ(prompt->texts(), (QStringList{u"生成2025年度923供暖年费"_qs, u"生成2023年度923供暖年费"_qs,
                                          u"生成2024年度923供暖年费"_qs, u"生成300元开户费"_qs}));
  // Only the chosen year, 2025, also gets the opening fee.
  EXPECT_EQ(items(kA, u"2025"_qs), (QStringList{u"供暖年费 923"_qs, u"开户费 300"_qs}));
  EXPECT_EQ(items(kA, u"2024"_qs), QStringList{u"供暖年费 923"_qs});
  EXPECT_EQ(w.result(), QDialog::Accepted);
  // One archived row each for 2025, 2023 and 2024.
  EXPECT_EQ(value(u"select count(*) from 历史客户资料 where 联系地址=:a"_qs, {{u"a"_qs, kA}}).toInt(), 3);
}

TEST_P(CustomerWindowTest, HistoricAddressKeepsEveryPartWhateverTheOrderOfTheFields) {
  using Field = std::function<void(Tkehu_add_lishi&)>;
  const Field year = [](Tkehu_add_lishi& w) { choose(w.DBComboBox6, u"2025"_qs); };
  const Field station = [](Tkehu_add_lishi& w) { choose(w.regionBox, u"一区"_qs); };
  const Field district = [](Tkehu_add_lishi& w) { choose(w.DBComboBox3, u"幸福小区"_qs); };
  const Field building = [](Tkehu_add_lishi& w) { choose(w.DBComboBox4, u"1号楼"_qs); };
  const Field room = [](Tkehu_add_lishi& w) { type(w.DBEdit13, u"202"_qs); };
  // Each order applies the same five fields, so the composed address must come out the same
  // whichever field is set first or last.
  const QList<QList<Field>> orders{
      {station, district, building, room, year},  // the year picked last
      {year, station, district, building, room},
      {room, station, district, building, year},  // the room typed first
      {station, district, room, building, year},
  };
  for (int i = 0; i < orders.size(); ++i) {
    Tkehu_add_lishi w(db());
    w.openForNew();
    w.show();
    // A new window per order, with the fields applied in that order.
    for (const Field& f : orders[i]) f(w);
    EXPECT_EQ(w.DBEdit7->text(), u"幸福小区1号楼202"_qs) << "order " << i;
  }
}

HC_ON_BOTH_ENGINES(CustomerWindowTest);

}  // namespace
}  // namespace hc::test
