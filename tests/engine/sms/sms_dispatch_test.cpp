/*
 * Drives SmsDispatcher and the one-shot sendDueMessagesOnce against a local FakeSmsGateway, whose
 * address SetUp stores for both gateway kinds after acting as administrator. Each test saves an
 * account with useAccount, queues rows with queue, then runs the Qt event loop through drain until
 * no row in fasongneirong lacks a zt. Answers scripted per number on the gateway (replies, drops,
 * stalls) are compared with the recorded zt and fasongwanbi. The gateway's request log shows how
 * often each number was sent.
 */
#include "engine/sms/sms_dispatcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_queue.h"
#include "engine/sms/sms_send_run.h"
#include "engine/sms/sms_settings.h"
#include "platform/db/database.h"
#include "support/fake_sms_gateway.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

using namespace std::chrono_literals;
using Behaviour = FakeSmsGateway::Behaviour;

class SmsDispatchTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    SmsGatewaySettings s;
    // Both gateway kinds point at the same fake, so the tests work whichever kind the saved
    // account names.
    s.gateway0739 = s.gateway106 = {u"127.0.0.1"_qs, gateway_.port()};
    ASSERT_EQ(saveSmsGatewaySettings(db(), s), QString());
  }
  void useAccount(GatewayKind kind) {
    ASSERT_EQ(saveSmsAccount(db(), session(), {u"acct"_qs, u"pw&1"_qs, kind}), QString());
  }
  void queue(const QStringList& mobiles, const QString& text = u"请交费"_qs) {
    // Numbers are joined one per line, the form queueMessages reads. An empty send time queues
    // them as due now, and any refusal text fails the test.
    ASSERT_EQ(queueMessages(db(), session(), mobiles.join(u'\n'), text, {}).refusal, QString());
  }
  int unanswered() {
    // A row counts as unanswered while zt is null or empty. A recorded success or failure removes
    // it from the count.
    return db().scalar(u"select count(*) from fasongneirong where zt is null or zt=''"_qs).toInt();
  }
  QMap<QString, QVariantList> results() {
    QMap<QString, QVariantList> out;
    for (const QVariantList& r : db().select(u"select shouji, zt, fasongwanbi, fssj from fasongneirong"_qs).rows)
      out.insert(r[0].toString(), {r[1], r[2].toInt(), r[3]});
    return out;
  }
  // Runs the event loop until every row has its result; false when that never came.
  bool drain() {
    // Gives up after 120 seconds, so a dispatcher that stops answering fails the test instead of
    // hanging it.
    const QDeadlineTimer guard(120000);
    while (unanswered() > 0) {
      if (guard.hasExpired()) return false;
      // Processing events in 50 ms slices lets pending timer and socket events run between checks
      // of the count.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
  }

  FakeSmsGateway gateway_;
};

TEST_P(SmsDispatchTest, ADrainingQueueRecordsEveryReplyOnceAndNeverBlocksTheEventLoop) {
  useAccount(GatewayKind::Kind0739);
  // Every reply of the table, garbage, a dropped connection and a stall.
  const QList<QPair<FakeSmsGateway::Answer, QVariantList>> script{
      {FakeSmsGateway::reply(u"1"_qs), {u"发送成功"_qs, 1}},
      {FakeSmsGateway::reply(u"12"_qs), {u"发送成功"_qs, 1}},
      {FakeSmsGateway::reply(u"-1"_qs), {u"余额不足"_qs, 0}},
      {FakeSmsGateway::reply(u"-2"_qs), {u"余额为０"_qs, 0}},
      {FakeSmsGateway::reply(u"-8"_qs), {u"内容为空"_qs, 0}},
      {FakeSmsGateway::reply(u"-9"_qs), {u"帐号不正确"_qs, 0}},
      {FakeSmsGateway::reply(u"-999"_qs), {u"提交失败、帐号有误、参数有误"_qs, 0}},
      {FakeSmsGateway::reply(u"<h1>busy</h1>"_qs), {u"发送失败：网关应答无法识别：<h1>busy</h1>"_qs, 0}},
      {{Behaviour::Drop, {}}, {u"发送失败：短信网关中断了连接"_qs, 0}},
  };
  QStringList mobiles;
  QMap<QString, QVariantList> expected;
  // 200 numbers cycle through the nine script entries by i % 9. For example, i = 9 gives
  // 13800000009, which gets the first reply again.
  for (int i = 0; i < 200; ++i) {
    const QString mobile = QString::number(13800000000LL + i);
    mobiles.append(mobile);
    const auto& [answer, result] = script[i % script.size()];
    gateway_.answerSendsTo(mobile, answer);
    expected.insert(mobile, result);
  }
  for (int i : {50, 150}) {  // two gateway stalls, each outlived by the timeout
    // Set after the loop, so these two numbers lose the answer the cycle gave them.
    gateway_.answerSendsTo(mobiles[i], {Behaviour::Stall, {}});
    expected.insert(mobiles[i], {u"发送失败：网关无应答（超时）"_qs, 0});
  }
  queue(mobiles);

  // A zero timer stands for the main window: it must keep running while a request stalls.
  int spins = 0;
  // With a zero interval, the timer fires whenever the loop is idle, so spins measures how often
  // the loop turned.
  QTimer spinner;
  spinner.setInterval(0);
  QObject::connect(&spinner, &QTimer::timeout, [&] { ++spins; });
  spinner.start();
  QList<int> spinsAtStall;
  // The requests for numbers 50 and 51 each record the spin count. The gap between the two counts
  // is the loop's progress across the stall of number 50.
  gateway_.onRequest = [&](const FakeSmsGateway::Request& r) {
    if (r.mobile() == mobiles[50] || r.mobile() == mobiles[51]) spinsAtStall.append(spins);
  };

  SmsDispatcher dispatcher(db(), session(), 20ms, 400ms);
  int finished = 0;
  // messageFinished fires once per row, so a total of 200 means no row was finished twice or
  // skipped.
  QObject::connect(&dispatcher, &SmsDispatcher::messageFinished, [&] { ++finished; });
  dispatcher.start();
  ASSERT_TRUE(drain());
  EXPECT_EQ(finished, 200);
  ASSERT_EQ(spinsAtStall.size(), 2);
  EXPECT_GT(spinsAtStall[1] - spinsAtStall[0], 10);  // the loop ran on through the stall

  const QMap<QString, QVariantList> got = results();
  for (const QString& mobile : mobiles) {
    // One request per number shows that no drop, stall or unreadable reply led to a resend.
    EXPECT_EQ(gateway_.sendsTo(mobile), 1) << mobile.toStdString();
    EXPECT_EQ(got[mobile].mid(0, 2), expected[mobile]) << mobile.toStdString();
    // 19 characters matches a yyyy-MM-dd HH:mm:ss timestamp.
    EXPECT_EQ(got[mobile][2].toString().size(), 19);  // the time of the result
  }
  // The text and the password arrived as typed.
  EXPECT_EQ(gateway_.requests().first().params.value(u"CONTENT"_qs), u"请交费"_qs);
  EXPECT_EQ(gateway_.requests().first().params.value(u"password"_qs), u"pw&1"_qs);
  // Failed rows do not switch the dispatcher off.
  EXPECT_TRUE(dispatcher.isActive());
}

// The overlong reply ends as a failure and is sent only once. Number 2 has no scripted answer and
// is still recorded as sent.
TEST_P(SmsDispatchTest, AnOverlongReplyIsRecordedAsAFailureAndTheNextRowStillGoes) {
  useAccount(GatewayKind::Kind0739);
  // A success code padded to 1 MB: read whole, it would count as sent.
  gateway_.answerSendsTo(u"1"_qs, FakeSmsGateway::reply(u"1"_qs + QString(1024 * 1024, u' ')));
  queue({u"1"_qs, u"2"_qs});
  SmsDispatcher dispatcher(db(), session(), 20ms, 5s);
  dispatcher.start();
  ASSERT_TRUE(drain());
  const QMap<QString, QVariantList> got = results();
  EXPECT_EQ(got[u"1"_qs].mid(0, 2), (QVariantList{u"发送失败：短信网关的应答超过64KB"_qs, 0}));
  EXPECT_EQ(got[u"2"_qs].mid(0, 2), (QVariantList{u"发送成功"_qs, 1}));
  EXPECT_EQ(gateway_.sendsTo(u"1"_qs), 1);
}

// Two dispatchers on separate connections share one queue of 60 rows. Every row is sent exactly
// once and both dispatchers take part, so their claims exclude each other across connections. The
// text and password reach the 106 parameters intact despite the ampersand.
TEST_P(SmsDispatchTest, TwoWorkstationsDrainingOneQueueSendEachRowOnce) {
  useAccount(GatewayKind::Kind106);
  gateway_.setSendAnswer(FakeSmsGateway::reply(u"OK"_qs));
  QStringList mobiles;
  for (int i = 0; i < 60; ++i) mobiles.append(QString::number(13900000000LL + i));
  queue(mobiles, u"通知 & 提醒"_qs);

  auto otherConnection = testDatabase().connect();
  SmsDispatcher first(db(), session(), 5ms, 2s), second(*otherConnection, session(), 5ms, 2s);
  first.start();
  second.start();
  int byFirst = 0, bySecond = 0;
  QObject::connect(&first, &SmsDispatcher::messageFinished, [&] { ++byFirst; });
  QObject::connect(&second, &SmsDispatcher::messageFinished, [&] { ++bySecond; });
  ASSERT_TRUE(drain());
  EXPECT_EQ(byFirst + bySecond, 60);
  EXPECT_GT(byFirst, 0);
  EXPECT_GT(bySecond, 0);
  for (const QString& mobile : mobiles) EXPECT_EQ(gateway_.sendsTo(mobile), 1) << mobile.toStdString();
  EXPECT_EQ(db().scalar(u"select count(*) from fasongneirong where zt='发送成功' and fasongwanbi=1"_qs).toInt(), 60);
  EXPECT_EQ(gateway_.requests().first().params.value(u"MSG"_qs), u"通知 & 提醒"_qs);
  EXPECT_EQ(gateway_.requests().first().params.value(u"CP_PASSWORD"_qs), u"pw&1"_qs);
}

// With no account saved, the dispatcher emits switchedOff and goes inactive without contacting the
// gateway.
TEST_P(SmsDispatchTest, WithoutAnAccountTheDispatchSwitchesItselfOff) {
  queue({u"13800000001"_qs});
  SmsDispatcher dispatcher(db(), session(), 5ms, 1s);
  bool off = false;
  QObject::connect(&dispatcher, &SmsDispatcher::switchedOff, [&] { off = true; });
  dispatcher.start();
  const QDeadlineTimer guard(10000);
  while (!off && !guard.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_TRUE(off);
  EXPECT_FALSE(dispatcher.isActive());
  EXPECT_TRUE(gateway_.requests().isEmpty());
  EXPECT_EQ(unanswered(), 1);  // queued rows stay
}

TEST_P(SmsDispatchTest, TheBatchRunSendsEveryDueRowOnceAndCountsTheResults) {
  // A run that cannot start reports why in stopped and counts nothing.
  SmsRunSummary summary = sendDueMessagesOnce(db(), session(), 1s);
  EXPECT_FALSE(summary.stopped.isEmpty());  // no account yet

  useAccount(GatewayKind::Kind0739);
  gateway_.answerSendsTo(u"2"_qs, FakeSmsGateway::reply(u"-1"_qs));
  gateway_.answerSendsTo(u"3"_qs, {Behaviour::Drop, {}});
  queue({u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs});
  db().exec(u"insert into fasongneirong (neirong, shouji, xingming, fssj, fasongwanbi) "
            "values ('later', '5', '', '2999-01-01 00:00:00', 0)"_qs);
  // Of the four due rows, the -1 reply and the dropped connection count as failed. The row with a
  // far-future fssj is not due, stays unanswered and is never sent.
  summary = sendDueMessagesOnce(db(), session(), 1s);
  EXPECT_EQ(summary.sent, 2);
  EXPECT_EQ(summary.failed, 2);
  EXPECT_EQ(summary.stopped, QString());
  EXPECT_EQ(unanswered(), 1);  // the scheduled one waits for its time
  // A second run finds nothing due, so answered rows are not picked up again.
  summary = sendDueMessagesOnce(db(), session(), 1s);
  EXPECT_EQ(summary.sent + summary.failed, 0);
  for (const QString& m : {u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs}) EXPECT_EQ(gateway_.sendsTo(m), 1);
  EXPECT_EQ(gateway_.sendsTo(u"5"_qs), 0);

  // An account whose gateway is not set up sends nothing and fails nothing.
  db().exec(u"update 系统设置 set 设置值='' where 设置名称 like '短信网关%'"_qs);
  queue({u"6"_qs});
  summary = sendDueMessagesOnce(db(), session(), 1s);
  EXPECT_FALSE(summary.stopped.isEmpty());
  EXPECT_EQ(unanswered(), 2);
}

// The queue belongs to whoever may send it: a session that read the right at
// log-in sends nothing once 登陆 no longer grants it, says nothing about it
// every tick, and claims no row, so another workstation's operator can send them.
TEST_P(SmsDispatchTest, AnOperatorWhoLostTheSmsRightSendsNothing) {
  useAccount(GatewayKind::Kind0739);
  queue({u"13800000001"_qs, u"13800000002"_qs});
  addOperatorWithEveryRight(u"李四"_qs);
  // Only the stored right is withdrawn. The session below still carries every right, so the
  // refusal shows that the stored value is what gets checked.
  setStoredRight(u"李四"_qs, kRightsManagementColumn, kRightsManagementPosition, false);
  Session clerk = administratorSession();  // every right, as read at log-in
  clerk.yonghuming = u"李四"_qs;

  const SmsRunSummary batch = sendDueMessagesOnce(db(), clerk, 1s);
  EXPECT_EQ(batch.stopped, noSmsRightMessage());
  EXPECT_EQ(batch.sent + batch.failed, 0);

  SmsDispatcher dispatcher(db(), clerk, 5ms, 1s);
  QStringList problems;
  QObject::connect(&dispatcher, &SmsDispatcher::problem, [&](const QString& p) { problems.append(p); });
  dispatcher.start();
  const QDeadlineTimer ticks(300);
  while (!ticks.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(gateway_.requests().isEmpty());
  EXPECT_TRUE(problems.isEmpty());
  // Both rows are still unclaimed, so the operator without the right held none back from other
  // workstations.
  EXPECT_EQ(db().scalar(u"select count(*) from fasongneirong where 认领人 is null"_qs).toInt(), 2);

  // Granted again, the same dispatcher sends on.
  setStoredRight(u"李四"_qs, kRightsManagementColumn, kRightsManagementPosition, true);
  // Drains with the same dispatcher, which started while the right was withdrawn.
  ASSERT_TRUE(drain());
  EXPECT_EQ(gateway_.requests().size(), 2);
}

HC_ON_BOTH_ENGINES(SmsDispatchTest);

}  // namespace
}  // namespace hc::test
