#include <gtest/gtest.h>

#include "web/failure_log.h"
#include "web/try_limiter.h"
#include "web/web_options.h"
#include "web/web_server.h"

namespace hc::web {
namespace {

using Seconds = TryLimiter::Seconds;
const TryLimiter::Clock::time_point t0{};

TEST(TryLimiter, FiveTriesAMinuteThenAWaitThatDoubles) {
  TryLimiter limiter;
  const QStringList key{u"地址 A"_qs};
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limiter.take(key, t0 + Seconds(i))) << i;
  EXPECT_EQ(limiter.take(key, t0 + Seconds(10)), Seconds(60));
  EXPECT_EQ(limiter.take(key, t0 + Seconds(40)), Seconds(30));  // still waiting, no longer
  // After the wait five more, then twice the wait.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limiter.take(key, t0 + Seconds(70 + i))) << i;
  EXPECT_EQ(limiter.take(key, t0 + Seconds(80)), Seconds(120));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limiter.take(key, t0 + Seconds(200 + i))) << i;
  EXPECT_EQ(limiter.take(key, t0 + Seconds(210)), Seconds(240));
  // A key quiet for an hour starts over.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limiter.take(key, t0 + Seconds(5000 + i))) << i;
  EXPECT_EQ(limiter.take(key, t0 + Seconds(5010)), Seconds(60));
}

TEST(TryLimiter, TriesOlderThanAMinuteNoLongerCount) {
  TryLimiter limiter;
  const QStringList key{u"客户端 1"_qs};
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limiter.take(key, t0 + Seconds(i * 10)));  // 0..40 s
  EXPECT_FALSE(limiter.take(key, t0 + Seconds(60)));  // the try at 0 s is out of the window
  EXPECT_TRUE(limiter.take(key, t0 + Seconds(61)));   // the one at 10 s is not
}

TEST(TryLimiter, AFoundHouseholdGivesBackOnlyItsOwnTry) {
  TryLimiter limiter;
  const QStringList key{u"客户端 1"_qs};
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(limiter.take(key, t0));
  // A client that knows one code cannot wipe out its failures with it.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(limiter.take(key, t0));
    limiter.giveBack(key);
  }
  EXPECT_FALSE(limiter.take(key, t0));
  EXPECT_TRUE(limiter.take(key, t0));
}

TEST(TryLimiter, AWaitingKeyTakesNoTryFromTheOthers) {
  TryLimiter limiter;
  for (int i = 0; i < 5; ++i) limiter.take({u"地址 A"_qs}, t0);
  limiter.take({u"地址 A"_qs}, t0);  // starts the wait
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(limiter.take({u"地址 A"_qs, u"客户端 1"_qs}, t0));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(limiter.take({u"地址 B"_qs, u"客户端 1"_qs}, t0)) << i;
}

TEST(TryLimiter, KeepsItsMemoryBounded) {
  TryLimiter::Rule rule;
  rule.maxKeys = 100;
  TryLimiter limiter(rule);
  for (int i = 0; i < 100; ++i) limiter.take({u"地址 %1"_qs.arg(i)}, t0);
  // Full of fresh keys: a new one waits rather than growing the table.
  EXPECT_EQ(limiter.take({u"地址 new"_qs}, t0 + Seconds(1)), Seconds(60));
  // Once the old keys are quiet they are forgotten and new ones are taken.
  EXPECT_FALSE(limiter.take({u"地址 new"_qs}, t0 + Seconds(61)));
  EXPECT_LE(limiter.keyCount(), 100);
}

TEST(FailureLog, WritesAtMostItsLinesAMinuteAndCountsTheRest) {
  QStringList lines;
  FailureLog log(2, [&](const QString& l) { lines << l; });
  for (int i = 0; i < 5; ++i) log.failure(u"地址或查询码不符"_qs, u"地址%1"_qs.arg(i), u"10.0.0.1"_qs, t0 + Seconds(i));
  log.failure(u"地址或查询码不符"_qs, u"地址\n伪造的一行"_qs, u"10.0.0.1"_qs, t0 + Seconds(61));
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].contains(u"地址0"_qs));
  EXPECT_FALSE(lines[2].contains(u'\n'));  // an address cannot forge a log line
  EXPECT_TRUE(lines[2].contains(u"地址\\x0a伪造的一行"_qs)) << lines[2].toStdString();
  EXPECT_TRUE(lines[2].contains(u"另有 3 次失败"_qs)) << lines[2].toStdString();
}

TEST(ClientAddress, ForwardedForIsBelievedOnlyFromATrustedProxy) {
  const QStringList trusted{u"127.0.0.1"_qs};
  struct Case {
    const char* peer;
    const char* forwardedFor;
    const char* client;
  };
  for (const Case& c : {Case{"127.0.0.1", "", "127.0.0.1"},
                        Case{"127.0.0.1", "203.0.113.9", "203.0.113.9"},
                        // The proxy appends what it saw; what the client sent stands before it.
                        Case{"127.0.0.1", "1.2.3.4, 203.0.113.9", "203.0.113.9"},
                        Case{"198.51.100.1", "203.0.113.9", "198.51.100.1"}})
    EXPECT_EQ(clientAddress(QString::fromLatin1(c.peer), QString::fromLatin1(c.forwardedFor), trusted),
              QString::fromLatin1(c.client))
        << c.peer << " " << c.forwardedFor;
}

TEST(WebOptions, ListenAddressAndRefusals) {
  const auto a = parseListenAddress(u"[::1]:8443"_qs, u"127.0.0.1"_qs);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->host, u"::1"_qs);
  EXPECT_EQ(a->port, 8443);
  EXPECT_EQ(parseListenAddress(u":9000"_qs, u"127.0.0.1"_qs)->host, u"127.0.0.1"_qs);
  for (const QString& bad : {u"8080"_qs, u"host:"_qs, u"host:70000"_qs, u"host:http"_qs})
    EXPECT_FALSE(parseListenAddress(bad, u"127.0.0.1"_qs)) << bad.toStdString();

  const QString program = u"heatcharge-web"_qs;
  EXPECT_TRUE(parseWebOptions({program, u"--data"_qs, u"/srv/x"_qs, u"--listen"_qs, u"0.0.0.0:80"_qs}).ok());
  EXPECT_FALSE(parseWebOptions({program, u"--listen"_qs, u"80"_qs}).ok());
  EXPECT_FALSE(parseWebOptions({program, u"--listen"_qs}).ok());
  EXPECT_FALSE(parseWebOptions({program, u"--port"_qs, u"80"_qs}).ok());
}

}  // namespace
}  // namespace hc::web
