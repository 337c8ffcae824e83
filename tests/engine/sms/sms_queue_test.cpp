/*
 * Tests the SMS queue table fasongneirong and the account, settings and customer-search functions
 * around it, acting as administrator. kNow is passed in as the current time. queued() inserts one
 * row with a chosen send time, result, done flag and claim time. claimAll() claims until nothing
 * is due, and row() reads back the result, time, done flag and claimant. The tests cover claim
 * order and exclusivity across connections, recorded results and expired claims, composing rows,
 * the stored account and gateway settings, and the customer search.
 */
#include "engine/sms/sms_queue.h"

#include <gtest/gtest.h>

#include "engine/core/session.h"
#include "engine/sms/sms_account.h"
#include "engine/sms/sms_customers.h"
#include "engine/sms/sms_settings.h"
#include "platform/db/database.h"
#include "support/fixtures.h"

namespace hc::test {
namespace {

// Passed explicitly as the current time, so due and stale checks do not depend on the clock.
const QString kNow = u"2026-12-13 10:00:00"_qs;

class SmsQueueTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
  }
  // One queue row; returns its zdid.
  qint64 queued(const QString& mobile, const QVariant& fssj, const QString& zt = {}, int done = 0,
                const QVariant& claimedAt = {}) {
    db().exec(u"insert into fasongneirong (neirong, shouji, xingming, fssj, fasongwanbi, zt, 认领时间) "
              "values ('内容', :m, '', :f, :d, :zt, :c)"_qs,
              {{u"m"_qs, mobile}, {u"f"_qs, fssj}, {u"d"_qs, done}, {u"zt"_qs, zt}, {u"c"_qs, claimedAt}});
    // The new row's zdid is read back as the largest one, which holds while rows are inserted one
    // at a time here.
    return db().scalar(u"select max(zdid) from fasongneirong"_qs).toLongLong();
  }
  QStringList claimAll(Database& on, const QString& claimant) {
    QStringList mobiles;
    while (const std::optional<QueuedMessage> m = claimNextDueMessage(on, claimant, kNow)) mobiles.append(m->mobile);
    return mobiles;
  }
  QVariantList row(qint64 zdid) {
    return db().select(u"select zt, fssj, fasongwanbi, 认领人 from fasongneirong where zdid=:id"_qs, {{u"id"_qs, zdid}})
        .rows.value(0);
  }
};

// A row is due when fssj is empty, null, or not later than kNow, past times included. Rows with a
// result, and the row claimed one second before kNow, are skipped. Claims follow insertion order,
// and a second pass finds nothing because claimed rows are no longer offered.
TEST_P(SmsQueueTest, DueRowsAreClaimedOnceInQueueOrder) {
  queued(u"now-empty"_qs, u""_qs);
  queued(u"future"_qs, u"2026-12-13 10:00:01"_qs);
  queued(u"past"_qs, u"2026-12-13 09:00:00"_qs);  // missed while the program was closed: still sent
  queued(u"this-second"_qs, kNow);
  queued(u"null-time"_qs, QVariant());
  queued(u"answered-error"_qs, u"2026-12-12 09:00:00"_qs, u"余额不足"_qs);
  queued(u"answered-ok"_qs, u"2026-12-12 09:00:00"_qs, u"发送成功"_qs, 1);
  queued(u"claimed-elsewhere"_qs, u""_qs, {}, 0, u"2026-12-13 09:59:59"_qs);

  EXPECT_EQ(claimAll(db(), u"a"_qs),
            QStringList({u"now-empty"_qs, u"past"_qs, u"this-second"_qs, u"null-time"_qs}));
  EXPECT_EQ(claimAll(db(), u"a"_qs), QStringList());
}

// The two connections alternate claims until both come back empty. Together they claim all 20
// rows, and no number appears in both lists.
TEST_P(SmsQueueTest, TwoConnectionsNeverClaimTheSameRow) {
  for (int i = 0; i < 20; ++i) queued(QString::number(i), u""_qs);
  auto other = testDatabase().connect();
  QStringList mine, theirs;
  for (;;) {
    const std::optional<QueuedMessage> a = claimNextDueMessage(db(), u"a"_qs, kNow);
    // The other sender read the same candidates before this claim: its guard must refuse the claimed one.
    const std::optional<QueuedMessage> b = claimNextDueMessage(*other, u"b"_qs, kNow);
    if (a) mine.append(a->mobile);
    if (b) theirs.append(b->mobile);
    if (!a && !b) break;
  }
  EXPECT_EQ(mine.size() + theirs.size(), 20);
  for (const QString& m : mine) EXPECT_FALSE(theirs.contains(m)) << m.toStdString();
  // The row was claimed by one, so only that one records its result.
  const qint64 first = db().scalar(u"select min(zdid) from fasongneirong"_qs).toLongLong();
  const QString owner = row(first).value(3).toString();
  // The result is recorded under the claimant that does not own the row, so the write must change
  // nothing and zt stays empty.
  recordOutcome(db(), first, owner == u"a"_qs ? u"b"_qs : u"a"_qs, {u"发送成功"_qs, true, true}, kNow);
  EXPECT_EQ(row(first).value(0).toString(), QString());
}

// Three rows are claimed an hour before kNow and one at kNow. With a cutoff ten minutes before
// kNow, only the stale claim without a result is marked 发送状态不明, so the count is 1. The recorded
// rows keep their results, the recent claim is left alone, and none can be claimed again.
TEST_P(SmsQueueTest, ResultsAreRecordedAndLostClaimsMarkedUnknown) {
  const qint64 ok = queued(u"1"_qs, u""_qs), refused = queued(u"2"_qs, u""_qs), lost = queued(u"3"_qs, u""_qs);
  const qint64 recent = queued(u"4"_qs, u""_qs);
  for (qint64 id : {ok, refused, lost})
    db().exec(u"update fasongneirong set 认领人='a', 认领时间='2026-12-13 09:00:00' where zdid=:id"_qs, {{u"id"_qs, id}});
  db().exec(u"update fasongneirong set 认领人='a', 认领时间=:t where zdid=:id"_qs, {{u"id"_qs, recent}, {u"t"_qs, kNow}});
  recordOutcome(db(), ok, u"a"_qs, {u"发送成功"_qs, true, true}, kNow);
  recordOutcome(db(), refused, u"a"_qs, {u"余额不足"_qs, false, false}, kNow);

  EXPECT_EQ(markUnansweredClaims(db(), u"2026-12-13 09:50:00"_qs, kNow), 1);
  EXPECT_EQ(row(ok), QVariantList({u"发送成功"_qs, kNow, 1, u"a"_qs}));
  EXPECT_EQ(row(refused), QVariantList({u"余额不足"_qs, kNow, 0, u"a"_qs}));
  EXPECT_EQ(row(lost), QVariantList({u"发送状态不明"_qs, kNow, 0, u"a"_qs}));
  EXPECT_EQ(row(recent).value(0).toString(), QString());  // its sender may still be waiting
  EXPECT_EQ(claimAll(db(), u"b"_qs), QStringList());
}

TEST_P(SmsQueueTest, ComposingQueuesOneRowPerNumberLineOrRefusesWithoutWriting) {
  const QString text = u"请于月底前交纳'供暖费' & 滞纳金"_qs;
  // Four lines, one of them blank, give three rows, and the repeated number is kept. The text is
  // stored as typed, quotes and ampersand included.
  QueueResult r = queueMessages(db(), session(), u"13800000001\n\n13900000002\n13800000001\n"_qs, text, {});
  EXPECT_EQ(r.refusal, QString());
  EXPECT_EQ(r.queued, 3);
  r = queueMessages(db(), session(), u"13700000003"_qs, text, u"2026-12-24 08:30:00"_qs);
  EXPECT_EQ(r.queued, 1);
  const ResultTable rows = queueRows(db());
  ASSERT_EQ(rows.rowCount(), 4);
  const QStringList expected{u"13800000001"_qs, u"13900000002"_qs, u"13800000001"_qs, u"13700000003"_qs};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows.rows[i][rows.columnIndex(u"shouji"_qs)].toString(), expected[i]);
    EXPECT_EQ(rows.rows[i][rows.columnIndex(u"neirong"_qs)].toString(), text);
    EXPECT_EQ(rows.rows[i][rows.columnIndex(u"fasongwanbi"_qs)].toInt(), 0);
  }
  EXPECT_EQ(rows.rows[0][rows.columnIndex(u"fssj"_qs)].toString(), QString());
  EXPECT_EQ(rows.rows[3][rows.columnIndex(u"fssj"_qs)].toString(), u"2026-12-24 08:30:00"_qs);

  // A time missing seconds or a leading zero, a time that is not a time at all, or lines that are
  // only blank are each refused.
  for (const QString& badTime : {u"2026-12-24 8:30"_qs, u"明天"_qs})
    EXPECT_FALSE(queueMessages(db(), session(), u"1"_qs, text, badTime).refusal.isEmpty());
  EXPECT_FALSE(queueMessages(db(), session(), u"\n \n"_qs, text, {}).refusal.isEmpty());
  // With this stored right withdrawn, queueing and clearing both refuse with the no-SMS-right
  // message, and the four rows stay.
  setStoredRight(session().yonghuming, 4, 2, false);
  EXPECT_EQ(queueMessages(db(), session(), u"1"_qs, text, {}).refusal, noSmsRightMessage());
  EXPECT_EQ(clearQueue(db(), session()), noSmsRightMessage());
  EXPECT_EQ(queueRows(db()).rowCount(), 4);
}

// Saving twice leaves one row holding the second account. The stored password does not contain the
// typed one, yet it reads back as typed, and the kind is stored by name. After deleting, nothing
// is read.
TEST_P(SmsQueueTest, AccountIsStoredScrambledInOneRowAndDeleted) {
  EXPECT_EQ(readSmsAccount(db()), std::nullopt);
  EXPECT_EQ(saveSmsAccount(db(), session(), {u"acct"_qs, u"pa'ss"_qs, GatewayKind::Kind106}), QString());
  EXPECT_EQ(saveSmsAccount(db(), session(), {u"acct2"_qs, u"pa'ss2"_qs, GatewayKind::Kind106}), QString());
  const ResultTable stored = db().select(u"select 用户名, 密码, 网关 from 短信帐户"_qs);
  ASSERT_EQ(stored.rowCount(), 1);
  EXPECT_FALSE(stored.rows[0][1].toString().contains(u"pa'ss"_qs));
  EXPECT_EQ(stored.rows[0][2].toString(), u"中亿传媒106"_qs);
  const std::optional<SmsAccount> read = readSmsAccount(db());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->user, u"acct2"_qs);
  EXPECT_EQ(read->password, u"pa'ss2"_qs);
  EXPECT_EQ(read->kind, GatewayKind::Kind106);

  EXPECT_EQ(deleteSmsAccount(db(), session()), QString());
  EXPECT_EQ(readSmsAccount(db()), std::nullopt);
}

// Defaults are GBK and an unset 0739 address, which gatewayAddressProblem reports. Saved settings
// read back from a second connection, so they live in the database. A host with a space or slash,
// port 0 or 70000, or an unknown encoding is refused, and the stored settings stay unchanged.
TEST_P(SmsQueueTest, GatewaySettingsAreSharedAndChecked) {
  SmsGatewaySettings s = readSmsGatewaySettings(db());
  EXPECT_EQ(s.encoding, u"GBK"_qs);
  EXPECT_FALSE(gatewayAddressProblem(s.gateway0739).isEmpty());  // nothing set up yet
  s.gateway0739 = {u"sms.example.net"_qs, 8080};
  s.gateway106 = {u"10.0.0.5"_qs, 80};
  EXPECT_EQ(saveSmsGatewaySettings(db(), s), QString());
  auto other = testDatabase().connect();
  const SmsGatewaySettings read = readSmsGatewaySettings(*other);
  EXPECT_EQ(read.gateway0739.host, u"sms.example.net"_qs);
  EXPECT_EQ(read.gateway0739.port, 8080);
  EXPECT_EQ(read.address(GatewayKind::Kind106).host, u"10.0.0.5"_qs);

  for (const GatewayAddress& bad : {GatewayAddress{u"a b/c"_qs, 80}, GatewayAddress{u"host"_qs, 0},
                                    GatewayAddress{u"host"_qs, 70000}}) {
    SmsGatewaySettings changed = read;
    changed.gateway106 = bad;
    EXPECT_FALSE(saveSmsGatewaySettings(db(), changed).isEmpty()) << bad.host.toStdString();
  }
  SmsGatewaySettings badEncoding = read;
  badEncoding.encoding = u"no-such-codec"_qs;
  EXPECT_FALSE(saveSmsGatewaySettings(db(), badEncoding).isEmpty());
  EXPECT_EQ(readSmsGatewaySettings(db()).gateway106.host, u"10.0.0.5"_qs);
}

// An empty kind lists every customer and ignores the text. For the other kinds the typed text is
// bound as a value: a quote finds O'Brien, % finds only the literal percent sign, and the injected
// region text finds nothing. Results come in insertion order.
TEST_P(SmsQueueTest, CustomerSearchBindsTheTypedText) {
  db().exec(u"insert into 客户资料 (联系地址, 客户姓名, 手工编码, 客户地区, 手机号码) values "
            "('幸福1', 'O''Brien', 'K1', '一区', '13800000001'), ('幸福2', '王100%', 'K2', '二区', '13800000002'), "
            "('和平3', '王五', 'K3', '一区', '0739-1,13800000003')"_qs);
  struct Case {
    QString kind;
    QString text;
    QStringList addresses;
  };
  const QList<Case> cases{
      {QString(), u"ignored"_qs, {u"幸福1"_qs, u"幸福2"_qs, u"和平3"_qs}},
      {u"手工编号"_qs, u"K2"_qs, {u"幸福2"_qs}},
      {u"客户姓名"_qs, u"'"_qs, {u"幸福1"_qs}},
      {u"客户姓名"_qs, u"100%"_qs, {u"幸福2"_qs}},
      {u"客户姓名"_qs, u"%"_qs, {u"幸福2"_qs}},  // a typed % is a percent sign, not a wildcard
      {u"联系地址"_qs, u"幸福"_qs, {u"幸福1"_qs, u"幸福2"_qs}},
      {u"区域"_qs, u"一区"_qs, {u"幸福1"_qs, u"和平3"_qs}},
      {u"区域"_qs, u"一区' or '1'='1"_qs, {}},
  };
  for (const Case& c : cases) {
    const ResultTable t = smsCustomers(db(), c.kind, c.text);
    QStringList addresses;
    for (const QVariantList& r : t.rows) addresses.append(r[t.columnIndex(u"联系地址"_qs)].toString());
    EXPECT_EQ(addresses, c.addresses) << c.kind.toStdString() << " " << c.text.toStdString();
  }
}

HC_ON_BOTH_ENGINES(SmsQueueTest);

}  // namespace
}  // namespace hc::test
