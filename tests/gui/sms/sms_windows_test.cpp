/*
 * Tests the SMS windows against a test schema and a local fake SMS gateway, as a parameterized
 * test over database engines. It covers composing messages into the queue, setting the account by
 * checking its balance, viewing and clearing the queue, and the main window's dispatcher and menu
 * entries. Balance checks run without blocking, so tests poll with waitFor until the window stops
 * checking. The fixture acts as administrator, and storeAccount saves gateway settings pointing at
 * the fake gateway before saving an account, which the queue and dispatcher tests rely on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_queue.h"
#include "engine/sms/sms_settings.h"
#include "gui/mainwindow/main.h"
#include "gui/sms/duanxin_fasong.h"
#include "gui/sms/duanxin_fasong_xiangxi.h"
#include "gui/sms/duanxin_zhanghu.h"
#include "gui/widgets/data_grid.h"
#include "platform/db/database.h"
#include "support/fake_sms_gateway.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

// Spins the event loop in slices of up to 20 ms until done() is true. It returns false after 20 s,
// so a hung wait fails the caller's ASSERT instead of blocking.
template <typename Predicate>
bool waitFor(Predicate done) {
  const QDeadlineTimer guard(20000);
  while (!done()) {
    if (guard.hasExpired()) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class SmsWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // A skipped or failed base setup leaves no usable database, so acting as administrator is
    // skipped too.
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
  }
  void storeAccount() {
    SmsGatewaySettings s;
    // Both gateway kinds point at the fake gateway, so an account of either kind reaches it.
    s.gateway0739 = s.gateway106 = {u"127.0.0.1"_qs, gateway_.port()};
    ASSERT_EQ(saveSmsGatewaySettings(db(), s), QString());
    ASSERT_EQ(saveSmsAccount(db(), session(), {u"acct"_qs, u"pw"_qs, GatewayKind::Kind0739}), QString());
  }
  // Each row of fasongneirong is one queued message.
  int queued() { return db().scalar(u"select count(*) from fasongneirong"_qs).toInt(); }

  ScriptedPrompt prompt_;
  FakeSmsGateway gateway_;
};

TEST_P(SmsWindowsTest, ComposingPicksNumbersAndQueuesOneRowPerLine) {
  // Four customers: one with a mobile only, one with a landline and a mobile, one with a landline
  // only, and one who shares the first customer's mobile.
  db().exec(u"insert into 客户资料 (联系地址, 客户姓名, 手机号码) values ('幸福1', '王一', '13800000001'), "
            "('幸福2', '王二', '0739-5551234,13800000002'), ('幸福3', '李三', '0739-5556789'), "
            "('幸福4', '王四', '13800000001,13900000004')"_qs);
  TFduanxin_fasong w(db());
  w.show();
  EXPECT_EQ(w.windowTitle(), u"短信发送"_qs);
  EXPECT_EQ(w.DBGrid1->rowCount(), 4);
  EXPECT_FALSE(w.Edit2->isVisible());

  w.ComboBox1->setCurrentText(u"客户姓名"_qs);
  w.Edit1->setText(u"王"_qs);
  w.Button1->click();
  // Filtering by name leaves the three customers whose names contain the given text.
  ASSERT_EQ(w.DBGrid1->rowCount(), 3);
  w.DBGrid1->setCurrentRow(1);
  w.Button2->click();
  w.Button2->click();  // ">" adds as stored, twice
  EXPECT_EQ(w.Memo1->toPlainText(), u"0739-5551234,13800000002\n0739-5551234,13800000002"_qs);
  w.Button6->click();  // ">>" takes each customer's mobile once
  // The list is replaced rather than appended, and the number shared by two of the filtered
  // customers appears once.
  EXPECT_EQ(w.Memo1->toPlainText(), u"13800000001\n13800000002"_qs);

  // A trailing empty line checks that blank lines are not queued.
  w.Memo1->appendPlainText(QString());
  w.Memo2->setPlainText(u"请于月底前交纳供暖费"_qs);
  w.RadioButton2->setChecked(true);
  EXPECT_TRUE(w.Edit2->isVisible());
  w.Edit2->setText(u"明天上午"_qs);
  // A time text that is not a date-time is refused with one warning and queues nothing.
  w.Button3->click();
  EXPECT_EQ(prompt_.texts(ScriptedPrompt::Kind::Warning).size(), 1);
  EXPECT_EQ(queued(), 0);
  w.Edit2->setText(u"2026-12-24 08:30:00"_qs);
  w.Button3->click();
  EXPECT_EQ(prompt_.lastText(), u"录入完毕！！"_qs);
  EXPECT_EQ(queued(), 2);  // the empty line is skipped
  EXPECT_EQ(db().scalar(u"select count(*) from fasongneirong where fssj='2026-12-24 08:30:00'"_qs).toInt(), 2);
  // A successful queue clears both the number list and the message text.
  EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
  EXPECT_TRUE(w.Memo2->toPlainText().isEmpty());
}

TEST_P(SmsWindowsTest, AccountIsStoredOnlyWhenTheGatewayCountsMessagesLeft) {
  TFduanxin_zhanghu w(db());
  w.show();
  EXPECT_TRUE(w.rb1->isChecked());
  EXPECT_EQ(w.Edit2->echoMode(), QLineEdit::Password);
  int set = 0, deleted = 0;
  QObject::connect(&w, &TFduanxin_zhanghu::accountSet, [&] { ++set; });
  QObject::connect(&w, &TFduanxin_zhanghu::accountDeleted, [&] { ++deleted; });

  w.Edit1->setText(u"acct"_qs);
  // The & in the password checks that it reaches the gateway intact as a parameter and is never
  // shown in a prompt.
  w.Edit2->setText(u"p&w"_qs);
  w.rb2->setChecked(true);
  w.Edit3->setText(u"127.0.0.1"_qs);
  w.Edit4->setText(QString::number(gateway_.port()));
  // A balance of -9 is treated as wrong credentials: it is shown, a warning is given, and nothing
  // is stored.
  gateway_.setBalanceAnswer(FakeSmsGateway::reply(u"-9"_qs));
  w.Button1->click();
  EXPECT_FALSE(w.Button1->isEnabled());  // the window waits without blocking
  ASSERT_TRUE(waitFor([&] { return !w.checking(); }));
  EXPECT_EQ(w.Label3->text(), u"剩余条数：-9条"_qs);
  EXPECT_EQ(prompt_.lastText(), u"短信帐户和密码错误！！"_qs);
  EXPECT_EQ(readSmsAccount(db()), std::nullopt);

  gateway_.setBalanceAnswer(FakeSmsGateway::reply(u"250"_qs));
  // Button3 also checks the balance, and with a positive answer the account is stored and
  // accountSet is emitted once.
  w.Button3->click();
  ASSERT_TRUE(waitFor([&] { return !w.checking(); }));
  EXPECT_EQ(w.Label3->text(), u"剩余条数：250条"_qs);
  EXPECT_EQ(prompt_.lastText(), u"短信帐户设置完毕！！"_qs);
  EXPECT_EQ(set, 1);
  const std::optional<SmsAccount> stored = readSmsAccount(db());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->password, u"p&w"_qs);
  // The stored gateway kind and port follow the second radio button and the port typed in.
  EXPECT_EQ(stored->kind, GatewayKind::Kind106);
  EXPECT_EQ(readSmsGatewaySettings(db()).gateway106.port, gateway_.port());
  EXPECT_EQ(gateway_.requests().last().path, QByteArray("/daredo/pushsms/mingxun_score.jsp"));
  EXPECT_EQ(gateway_.requests().last().params.value(u"CP_PASSWORD"_qs), u"p&w"_qs);
  for (const QString& text : prompt_.texts()) EXPECT_FALSE(text.contains(u"p&w"_qs));

  // Shown again, the window holds what was stored.
  TFduanxin_zhanghu again(db());
  EXPECT_EQ(again.Edit1->text(), u"acct"_qs);
  EXPECT_TRUE(again.rb2->isChecked());
  EXPECT_EQ(again.Edit3->text(), u"127.0.0.1"_qs);

  // Deleting emits accountDeleted, clears the fields and removes the stored account.
  w.Button2->click();
  EXPECT_EQ(deleted, 1);
  EXPECT_TRUE(w.Edit1->text().isEmpty());
  EXPECT_EQ(readSmsAccount(db()), std::nullopt);

  // No gateway answering: said so, nothing stored.
  gateway_.setBalanceAnswer({FakeSmsGateway::Behaviour::Drop, {}});
  w.Edit1->setText(u"acct"_qs);
  w.Button1->click();
  ASSERT_TRUE(waitFor([&] { return !w.checking(); }));
  EXPECT_TRUE(prompt_.lastText().startsWith(u"查询余额失败："_qs));
  EXPECT_EQ(readSmsAccount(db()), std::nullopt);
}

TEST_P(SmsWindowsTest, QueueViewDeletesRowsAndShowsTheBalance) {
  storeAccount();
  // An empty refusal means both numbers were queued.
  ASSERT_EQ(queueMessages(db(), session(), u"13800000001\n13800000002"_qs, u"通知"_qs, {}).refusal, QString());
  TFduanxin_fasong_xiangxi w(db());
  w.show();
  EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(w.DBGrid1->visibleColumns(),
            QStringList({u"zdid"_qs, u"shouji"_qs, u"xingming"_qs, u"neirong"_qs, u"zt"_qs, u"fssj"_qs}));
  ASSERT_EQ(w.DBGrid1->rowCount(), 2);

  w.DBGrid1->setCurrentRow(0);
  // Button1 deletes only the current row, leaving the second number.
  w.Button1->click();
  EXPECT_EQ(prompt_.lastText(), u"删除完毕！！"_qs);
  ASSERT_EQ(w.DBGrid1->rowCount(), 1);
  EXPECT_EQ(w.DBGrid1->value(0, u"shouji"_qs).toString(), u"13800000002"_qs);

  gateway_.setBalanceAnswer(FakeSmsGateway::reply(u"88"_qs));
  w.Button3->click();
  ASSERT_TRUE(waitFor([&] { return !w.checking(); }));
  EXPECT_EQ(w.Label1->text(), u"剩余条数：88条"_qs);

  // Button2 clears the whole queue; a second click finds nothing to delete and says so.
  w.Button2->click();
  EXPECT_EQ(prompt_.lastText(), u"清空完毕！！"_qs);
  EXPECT_EQ(queued(), 0);
  w.Button2->click();
  EXPECT_EQ(prompt_.lastText(), u"没有符合条件的数据，无法删除！！"_qs);
}

TEST_P(SmsWindowsTest, TheMainWindowDispatchesAfterLogInAndOpensTheWindowsByRight) {
  storeAccount();
  {
    // The inner scope destroys this window before the local one is built.
    TFmain remote(dataModule());
    remote.prepareAfterLogin(true);
    EXPECT_EQ(remote.smsDispatcher(), nullptr);  // remote access sends nothing
  }
  ASSERT_EQ(queueMessages(db(), session(), u"13800000001"_qs, u"通知"_qs, {}).refusal, QString());
  TFmain main(dataModule());
  main.prepareAfterLogin(false);
  ASSERT_NE(main.smsDispatcher(), nullptr);
  EXPECT_TRUE(main.smsDispatcher()->isActive());
  // The wait ends once the fake gateway has received one send to the number and the dispatcher is
  // idle, after which the queue row shows success.
  ASSERT_TRUE(waitFor([&] { return gateway_.sendsTo(u"13800000001"_qs) == 1 && !main.smsDispatcher()->busy(); }));
  EXPECT_EQ(db().scalar(u"select zt from fasongneirong"_qs).toString(), u"发送成功"_qs);

  // onModal triggers the menu item and drives the modal window it opens; deleting the account
  // there stops the dispatcher.
  EXPECT_TRUE(onModal<TFduanxin_zhanghu>([&] { main.item(u"N30"_qs)->trigger(); },
                                         [](TFduanxin_zhanghu& w) { w.Button2->click(); }));
  EXPECT_FALSE(main.smsDispatcher()->isActive());  // the account was deleted
  EXPECT_TRUE(onModal<TFduanxin_fasong_xiangxi>([&] { main.item(u"N32"_qs)->trigger(); },
                                                [](TFduanxin_fasong_xiangxi&) {}));
  // This entry opens the composing window without blocking and without a parent widget.
  main.item(u"N29"_qs)->trigger();
  ASSERT_NE(main.smsComposing(), nullptr);
  EXPECT_TRUE(main.smsComposing()->isVisible());
  EXPECT_EQ(main.smsComposing()->parentWidget(), nullptr);
  main.smsComposing()->close();

  session().right4 = u"101"_qs;  // no rights management
  prompt_.clear();
  main.item(u"N29"_qs)->trigger();
  // With that rights value the entry shows the no-right message instead of opening the window.
  EXPECT_EQ(prompt_.lastText(), noSmsRightMessage());
}

HC_ON_BOTH_ENGINES(SmsWindowsTest);

}  // namespace
}  // namespace hc::test
