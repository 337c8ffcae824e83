/*
 * Exercises the data-verification windows: the password gate that opens verification, the
 * maintenance-password change, the main-menu entry, and the checks that report to a memo or a
 * grid. SetUp works as administrator in 2026 and writes a small fixture: an archived 2025
 * customer, two current customers, one payment and two districts. onModal catches modal windows:
 * it runs an action and, when a window of the given type appears modally, hands it to a callback.
 * Its result says whether one appeared. Messages are read back from prompt_.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "gui/admin/shujv_chuli.h"
#include "gui/admin/shujv_chushihua.h"
#include "gui/admin/weihu_mima.h"
#include "gui/mainwindow/main.h"
#include "gui/verification/shujv_yanzheng.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/workbook_export.h"
#include "platform/db/database.h"
#include "platform/money/money.h"
#include "platform/workbook/workbook_reader.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// Turns decimal text into the raw integer Money stores, the form the inserts bind.
qint64 yuan(const char* text) { return Money::fromText(QString::fromLatin1(text)).raw(); }

class VerificationWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
    previousOpener_ = setWorkbookOpener([](const QString&) { return true; });
    // 幸福1 was charged 1000 in 2025 and neither owes nor paid it; 幸福2 is in
    // use, flagged as not owing, and overpaid 2026 by 0.5.
    db().exec(u"insert into 历史客户资料 (联系地址, 年度, 当前状态, 热费金额) values ('幸福1', '2025', '使用', :h)"_qs,
              {{u"h"_qs, yuan("1000")}});
    db().exec(u"insert into 客户资料 (联系地址, 客户姓名, 当前状态, 热费金额, 是否欠费, 小区名称, 供热面积) "
              "values ('幸福2', '王五', '使用', :h, '否', '幸福小区', :a), ('幸福3', '赵六', '使用', 0, '否', '幸福小区', 0)"_qs,
              {{u"h"_qs, yuan("1000")}, {u"a"_qs, yuan("80.5")}});
    db().exec(u"insert into 交费明细表 (联系地址, 客户姓名, 交费年度, 费用名称, 交费金额, 优惠金额, 小区名称, 流水号2) "
              "values ('幸福2', '王五', '2026', '供暖年费', :p, 0, '幸福小区', 1)"_qs,
              {{u"p"_qs, yuan("1000.5")}});
    // Two districts under 一区, which is why ComboBox1 lists two entries.
    db().exec(u"insert into 小区信息 (供热站, 小区名称) values ('一区', '幸福小区'), ('一区', '和平小区')"_qs);
  }
  void TearDown() override {
    setWorkbookOpener(previousOpener_);
    SchemaTest::TearDown();
  }
  template <typename T>
  T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }

  ScriptedPrompt prompt_;
  WorkbookOpener previousOpener_;
};

TEST_P(VerificationWindowsTest, TheGateOpensVerificationOnlyForTheMaintenancePassword) {
  TFshujv_chuli gate(db());
  gate.show();
  auto* password = child<QLineEdit>(gate, "Edit1");
  EXPECT_EQ(password->echoMode(), QLineEdit::Password);
  EXPECT_EQ(child<QPushButton>(gate, "Button1")->text(), u"确定"_qs);

  password->setText(u"123456"_qs);
  // With a wrong password the verification window never appears, the field is emptied, a warning
  // is shown and the gate stays open.
  EXPECT_FALSE(onModal<TFshujv_yanzheng>([&] { child<QPushButton>(gate, "Button1")->click(); },
                                         [](TFshujv_yanzheng&) {}));
  EXPECT_TRUE(password->text().isEmpty());
  EXPECT_EQ(prompt_.texts(ScriptedPrompt::Kind::Warning), QStringList{u"数据处理密码错误，请重新输入！"_qs});
  EXPECT_TRUE(gate.isVisible());

  // Only the maintenance password opens verification, maximised and showing the session year,
  // after which the gate ends as accepted.
  password->setText(u"450618"_qs);
  bool opened = false;
  EXPECT_TRUE(onModal<TFshujv_yanzheng>([&] { child<QPushButton>(gate, "Button1")->click(); },
                                        [&](TFshujv_yanzheng& w) {
                                          opened = true;
                                          EXPECT_EQ(w.windowTitle(), u"数据验证"_qs);
                                          EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
                                          EXPECT_EQ(w.Edit1->text(), u"2026"_qs);  // the current year
                                        }));
  EXPECT_TRUE(opened);
  EXPECT_EQ(gate.result(), QDialog::Accepted);
}

TEST_P(VerificationWindowsTest, BothGatesSayWhileThePasswordIsTheDefaultAndRefuseItOnceChanged) {
  TFshujv_chuli gate(db());
  gate.show();
  Tfshujv_chushihua initialisation(db());
  initialisation.show();
  // Label2 warns in both windows while the maintenance password is still the default.
  EXPECT_TRUE(gate.Label2->isVisible());
  EXPECT_TRUE(initialisation.Label2->isVisible());
  EXPECT_TRUE(gate.Label2->text().contains(u"默认密码"_qs));

  // The gate's own button changes it; a refusal keeps the window open.
  EXPECT_TRUE(onModal<TFweihu_mima>([&] { gate.Button3->click(); }, [&](TFweihu_mima& w) {
    w.Edit1->setText(u"450618"_qs);
    w.Edit2->setText(u"新的维护密码"_qs);
    w.Edit3->setText(u"新的维护"_qs);
    w.Button1->click();
    // The two new entries differ, so the change is refused and the dialog stays open for another
    // try.
    EXPECT_EQ(prompt_.lastText(), u"两次输入的新密码不一致！"_qs);
    EXPECT_TRUE(w.isVisible());
    w.Edit3->setText(u"新的维护密码"_qs);
    w.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"维护密码已修改！"_qs);
    EXPECT_EQ(w.result(), QDialog::Accepted);
  }));
  // With the default replaced, the gate hides both the warning and its change button.
  EXPECT_FALSE(gate.Label2->isVisible());
  EXPECT_FALSE(gate.Button3->isVisible());

  // The old default now opens nothing at the gate, and the initialisation window refuses it too.
  gate.Edit1->setText(u"450618"_qs);
  EXPECT_FALSE(onModal<TFshujv_yanzheng>([&] { gate.Button1->click(); }, [](TFshujv_yanzheng&) {}));
  initialisation.Edit1->setText(u"450618"_qs);
  initialisation.Button1->click();
  EXPECT_EQ(prompt_.lastText(), u"初始化密码错误！！"_qs);

  gate.Edit1->setText(u"新的维护密码"_qs);
  EXPECT_TRUE(onModal<TFshujv_yanzheng>([&] { gate.Button1->click(); }, [](TFshujv_yanzheng&) {}));
}

TEST_P(VerificationWindowsTest, TheMainMenuEntryOpensTheGate) {
  TFmain main(dataModule());
  // The N40 menu item must open the gate modally once the main window is prepared after login.
  main.prepareAfterLogin(false);
  EXPECT_TRUE(onModal<TFshujv_chuli>([&] { main.item(u"N40"_qs)->trigger(); }, [](TFshujv_chuli&) {}));
}

TEST_P(VerificationWindowsTest, ChecksFillTheMemoAndTheGridAndTheGridExports) {
  TFshujv_yanzheng w(db());
  w.show();

  // The balance check appends to what Memo1 already holds.
  w.Edit1->setText(u"2025"_qs);
  // Clicking twice lists 幸福1 twice, since results are appended to the memo rather than replacing
  // it.
  w.Button1->click();
  w.Button1->click();
  EXPECT_EQ(w.Memo1->toPlainText(), u"幸福1\n幸福1"_qs);
  w.Memo1->clear();
  w.CheckBox1->setChecked(true);
  // The blank lines around the addresses yield no empty results; of 幸福3 and 幸福2, only 幸福2 is
  // reported.
  w.Memo2->setPlainText(u"\n幸福3\n幸福2\n"_qs);
  w.Button1->click();
  EXPECT_EQ(w.Memo1->toPlainText(), u"幸福2"_qs);  // charged 1000, nothing owed or paid in 2025

  // Button3 finds 幸福2's single payment row, and the footer sums its 1000.5.
  w.Button3->click();
  EXPECT_EQ(prompt_.lastText(), u"存在"_qs);
  ASSERT_EQ(w.DBGridEh1->rowCount(), 1);
  EXPECT_EQ(w.DBGridEh1->footerSum(u"交费金额"_qs), Money::fromText(u"1000.5"));

  const QString path = testDatabase().folder() + u"/数据验证.xlsx"_qs;
  prompt_.answerFile(path);
  w.Button4->click();
  const SheetText sheet = WorkbookReader::readSheet(path);
  ASSERT_EQ(sheet.rowCount(), 2);
  // The column is located by its heading rather than a fixed position, and the cell reads 1000.5
  // with no rounding or padding.
  EXPECT_EQ(sheet.cell(1, int(sheet.row(0).indexOf(u"交费金额"_qs))), u"1000.5"_qs);  // a number

  // The district of the paid-flag check is chosen beside its button.
  EXPECT_EQ(w.ComboBox1->count(), 2);
  prompt_.clear();
  // An empty district is refused with a prompt.
  w.ComboBox1->setCurrentText(QString());
  w.Button14->click();
  EXPECT_EQ(prompt_.lastText(), u"请选择小区名称！"_qs);
  w.ComboBox1->setCurrentText(u"幸福小区"_qs);
  w.Button14->click();
  // Of the two 幸福小区 customers flagged as not owing, only 幸福3 (charged 0, no payment) is listed.
  ASSERT_EQ(w.DBGridEh1->rowCount(), 1);
  EXPECT_EQ(w.DBGridEh1->value(0, u"联系地址"_qs).toString(), u"幸福3"_qs);
  // Every check leaves its button enabled once it has run.
  for (QPushButton* b : {w.Button1, w.Button3, w.Button4, w.Button14}) EXPECT_TRUE(b->isEnabled());
}

TEST_P(VerificationWindowsTest, PaidTotalsAreComparedWithThePaymentsOfEachYear) {
  // With the stored paid total equal to its one payment, no customer differs.
  db().exec(u"update 客户资料 set 已缴费用=:p where 联系地址='幸福2'"_qs, {{u"p"_qs, yuan("1000.5")}});
  TFshujv_yanzheng w(db());
  w.show();
  EXPECT_EQ(w.Button17->text(), u"查找已缴费用与收费明细不符的客户"_qs);
  w.Button17->click();
  EXPECT_EQ(w.DBGridEh1->rowCount(), 0);

  // A 2025 payment of 200 added to the 2026 customer row instead of the archived one.
  db().exec(u"insert into 历史客户资料 (联系地址, 年度, 当前状态, 已缴费用) values ('幸福2', '2025', '使用', 0)"_qs);
  db().exec(u"insert into 交费明细表 (联系地址, 交费年度, 交费金额, 流水号2) values ('幸福2', '2025', :p, 2)"_qs,
            {{u"p"_qs, yuan("200")}});
  db().exec(u"update 客户资料 set 已缴费用=已缴费用+:p where 联系地址='幸福2'"_qs, {{u"p"_qs, yuan("200")}});
  w.Button17->click();
  // Now both years differ: the 2025 archive says 0 against 200 paid, and the 2026 row says 1200.5
  // against 1000.5. They are listed 2025 first, and the payments column sums 200 + 1000.5 =
  // 1200.5.
  ASSERT_EQ(w.DBGridEh1->rowCount(), 2);
  EXPECT_EQ(w.DBGridEh1->value(0, u"年度"_qs).toString(), u"2025"_qs);
  EXPECT_EQ(w.DBGridEh1->value(1, u"年度"_qs).toString(), u"2026"_qs);
  EXPECT_EQ(w.DBGridEh1->value(1, u"联系地址"_qs).toString(), u"幸福2"_qs);
  EXPECT_EQ(w.DBGridEh1->footerSum(u"收费明细合计"_qs), Money::fromText(u"1200.5"));
  EXPECT_TRUE(w.Button17->isEnabled());
}

// Instantiates the TEST_P cases, which gtest would otherwise not run.
HC_ON_BOTH_ENGINES(VerificationWindowsTest);

}  // namespace
}  // namespace hc::test
