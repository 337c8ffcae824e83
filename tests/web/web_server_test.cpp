/*
 * Exercises the web server end to end through the shared WebServerTest fixture: each test seeds
 * codes with codeFor, starts the server (optionally with an edited config), then sends form posts
 * or API gets and checks status, headers and body text. Together the tests pin down the public
 * contract: only masked personal data is shown, failures look alike and are logged without the
 * code, tries are limited per address and per client, headers are fixed, and text is escaped. Each
 * case runs under every parameter the fixture supplies.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "web_fixture.h"

namespace hc {
namespace {

using test::WebServerTest;

TEST_P(WebServerTest, AccountPageShowsTheHouseholdsOwnArrearsAndPaymentsOnly) {
  // Codes exist for both households, so the page must pick the right one rather than show the only
  // one on file.
  const QString code = codeFor(kHome);
  codeFor(kNeighbour);
  startServer();

  const auto r = postAccount(kHome, code);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  const QString page = body(r);
  EXPECT_TRUE(page.contains(u"张**"_qs));
  EXPECT_TRUE(page.contains(u"750.00"_qs)) << page.toStdString();  // 1000 owed, 250 paid
  EXPECT_TRUE(page.contains(u"000017"_qs));       // the payment's serial
  EXPECT_TRUE(page.contains(u"2026-12-31"_qs));   // the deadline
  EXPECT_TRUE(page.contains(u"幸福路 8 号收费大厅"_qs));
  EXPECT_TRUE(page.contains(u"0471-1234567"_qs));
  // None of these may appear: the unmasked name, identity and contact values, the other
  // household's amount, and the access code just typed.
  for (const QString& hidden : {u"张三丰"_qs, u"13900001111"_qs, u"110101199001011234"_qs, u"K-0001"_qs,
                                u"收费员甲"_qs, u"800.00"_qs, code})
    EXPECT_FALSE(page.contains(hidden)) << hidden.toStdString();
  // A page with personal data must not be cached and must open no session.
  EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
  EXPECT_FALSE(r->has_header("Set-Cookie"));
}

TEST_P(WebServerTest, WrongCodeAndUnknownAddressGetTheSameAnswer) {
  const QString code = codeFor(kHome);
  startServer();
  // Keeps the first 11 characters and swaps the last for a different digit, so the code is surely
  // wrong: for example …3450 becomes …3451 and …3457 becomes …3450.
  const QString wrong = code.left(11) + (code.endsWith(u'0') ? u'1' : u'0');

  const auto wrongPage = postAccount(kHome, wrong);
  const auto unknownPage = postAccount(u"一区幸福小区9号楼1单元909"_qs, code);
  ASSERT_TRUE(wrongPage && unknownPage);
  EXPECT_EQ(wrongPage->status, 404);
  EXPECT_EQ(unknownPage->status, wrongPage->status);
  // The page keeps the typed address in its field; apart from it, the same page.
  EXPECT_EQ(body(unknownPage).replace(u"一区幸福小区9号楼1单元909"_qs, kHome), body(wrongPage));

  const auto wrongApi = getApi(kHome, wrong);
  const auto unknownApi = getApi(u"一区幸福小区9号楼1单元909"_qs, code);
  // codeFor was never called for kNeighbour in this test, so this lookup fails too, and it must
  // fail with the same body.
  const auto noCodeYet = getApi(kNeighbour, code);
  ASSERT_TRUE(wrongApi && unknownApi && noCodeYet);
  EXPECT_EQ(wrongApi->status, 404);
  EXPECT_EQ(unknownApi->status, 404);
  EXPECT_EQ(noCodeYet->status, 404);
  EXPECT_EQ(unknownApi->body, wrongApi->body);
  EXPECT_EQ(noCodeYet->body, wrongApi->body);

  // Each failure is logged with address and client, never with the code.
  const QStringList log = logLines();
  // Five lookups failed above (two pages, three API calls), so there is one log line each.
  ASSERT_EQ(log.size(), 5);
  EXPECT_TRUE(log[0].contains(kHome) && log[0].contains(u"127.0.0.1"_qs));
  for (const QString& line : log) EXPECT_FALSE(line.contains(wrong) || line.contains(code)) << line.toStdString();
}

TEST_P(WebServerTest, TooManyTriesAreRefusedPerAddressAndPerClient) {
  const QString code = codeFor(kHome);
  const QString neighbourCode = codeFor(kNeighbour);
  startServer();
  const httplib::Headers attacker{{"X-Forwarded-For", "203.0.113.9"}};
  const httplib::Headers household{{"X-Forwarded-For", "198.51.100.7"}};

  for (int i = 0; i < 5; ++i) EXPECT_EQ(getApi(kHome, u"000000000000"_qs, attacker)->status, 404) << i;
  // The limit is reached: even the right code waits now, from this client and
  // for this address from any client.
  const auto refused = getApi(kHome, code, attacker);
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(refused->get_header_value("Retry-After"), "60");
  EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(refused->body))[u"retryAfter"_qs].toInt(), 60);
  // The same address from another client is refused, so the count is kept per address.
  EXPECT_EQ(getApi(kHome, code, household)->status, 429);
  // Another address from the first client is refused, so the count is also kept per client.
  EXPECT_EQ(getApi(kNeighbour, neighbourCode, attacker)->status, 429);
  EXPECT_EQ(postAccount(kHome, code, household)->status, 429);
  EXPECT_TRUE(body(postAccount(kHome, code, household)).contains(u"之后"_qs));
  // Another household from another client is not held up.
  EXPECT_EQ(getApi(kNeighbour, neighbourCode, household)->status, 200);
}

TEST_P(WebServerTest, ForwardedForCountsOnlyFromTheTrustedProxy) {
  codeFor(kHome);
  web::WebConfig c = config();
  c.trustedProxies = {u"192.0.2.1"_qs};  // not the test's peer address
  startServer(c);
  // Each try claims another client, but the peer is not the proxy: one client.
  for (int i = 0; i < 5; ++i)
    getApi(u"地址%1"_qs.arg(i), u"000000000000"_qs, {{"X-Forwarded-For", "203.0.113." + std::to_string(i)}});
  // Six distinct addresses stay under the per-address count, so the 429 can only come from the
  // peer's own count reaching five.
  EXPECT_EQ(getApi(u"又一个地址"_qs, u"000000000000"_qs, {{"X-Forwarded-For", "203.0.113.99"}})->status, 429);
}

TEST_P(WebServerTest, EveryAnswerCarriesTheSecurityHeaders) {
  startServer();
  const auto c = client();
  // Covers a page, a static file, an unknown path and an API error, so the headers are set for
  // every kind of answer.
  for (const char* path : {"/", "/style.css", "/no-such-page", "/api/v1/account"}) {
    const auto r = c->Get(path);
    ASSERT_TRUE(r) << path;
    EXPECT_EQ(r->get_header_value("Content-Security-Policy"),
              "default-src 'none'; style-src 'self'; form-action 'self'; frame-ancestors 'none'")
        << path;
    EXPECT_EQ(r->get_header_value("X-Content-Type-Options"), "nosniff") << path;
    EXPECT_EQ(r->get_header_value("Referrer-Policy"), "no-referrer") << path;
    EXPECT_EQ(r->get_header_value("X-Frame-Options"), "DENY") << path;
    EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store") << path;
    EXPECT_FALSE(r->has_header("Set-Cookie")) << path;
  }
  EXPECT_EQ(c->Get("/no-such-page")->status, 404);
  // Without address and code the API answers 400, not the 404 used for a failed lookup.
  EXPECT_EQ(c->Get("/api/v1/account")->status, 400);
}

TEST_P(WebServerTest, HostileTextIsPrintedEscaped) {
  const QString hostile = u"<script>alert(1)</script>\"'&"_qs;
  // The named parameter :h fills both the room number and the name with the markup, which then
  // reaches the room list and the account page.
  db().exec(u"update 客户资料 set 房间号=:h, 客户姓名=:h where 联系地址=:a"_qs, {{u"h"_qs, hostile}, {u"a"_qs, kHome}});
  db().exec(u"update 欠费明细表 set 费用名称=:h where 联系地址=:a"_qs, {{u"h"_qs, hostile}, {u"a"_qs, kHome}});
  const QString code = codeFor(kHome);
  startServer();

  // The same four-level query as in the picker test, which lists the rooms of kHome's unit.
  const QString rooms = body(client()->Get("/?station=%E4%B8%80%E5%8C%BA&district=%E5%B9%B8%E7%A6%8F%E5%B0%8F%E5%8C%BA"
                                           "&building=1%E5%8F%B7%E6%A5%BC&unit=1%E5%8D%95%E5%85%83"));
  const QString account = body(postAccount(kHome, code));
  // Posting the markup as an address makes the not-found page put it back into the address field.
  const QString echoed = body(postAccount(hostile, code));
  for (const QString& page : {rooms, account, echoed}) {
    EXPECT_FALSE(page.contains(u"<script>"_qs)) << page.toStdString();
    EXPECT_FALSE(page.contains(u"\"'&<"_qs));
  }
  // All five special characters must come out as entities, with the ampersand written as &amp; and
  // not left raw.
  EXPECT_TRUE(rooms.contains(u"&lt;script&gt;alert(1)&lt;/script&gt;&quot;&#39;&amp;"_qs)) << rooms.toStdString();
  EXPECT_TRUE(account.contains(u"&lt;script&gt;"_qs)) << account.toStdString();
  EXPECT_TRUE(echoed.contains(u"value=\"&lt;script&gt;"_qs)) << echoed.toStdString();
}

TEST_P(WebServerTest, PickerLeadsFromStationToTheRoomsCodeForm) {
  startServer();
  const auto c = client();
  EXPECT_TRUE(body(c->Get("/")).contains(u"href=\"/?station=%E4%B8%80%E5%8C%BA\">一区</a>"_qs));
  const QString rooms = body(c->Get("/?station=%E4%B8%80%E5%8C%BA&district=%E5%B9%B8%E7%A6%8F%E5%B0%8F%E5%8C%BA"
                                    "&building=1%E5%8F%B7%E6%A5%BC&unit=1%E5%8D%95%E5%85%83"));
  // The room link carries the full address, percent-encoded, as a query parameter of /code.
  const QString link = u"/code?address="_qs + QString::fromLatin1(QUrl::toPercentEncoding(kHome));
  ASSERT_TRUE(rooms.contains(u"href=\""_qs + link + u"\">101</a>"_qs)) << rooms.toStdString();
  const QString form = body(c->Get(link.toStdString().c_str()));
  EXPECT_TRUE(form.contains(u"value=\""_qs + kHome + u'"')) << form.toStdString();
  EXPECT_TRUE(form.contains(u"<form method=\"post\" action=\"/account\">"_qs));
}

TEST_P(WebServerTest, CodeInTheUrlOfThePageIsNotRead) {
  const QString code = codeFor(kHome);
  startServer();
  // Only the body counts for the page: a code in the query string is ignored.
  const std::string path = "/account?" + form(kHome, code);
  // The query string holds a valid code, while the body holds the address with an empty code; the
  // 400 shows that only the body is read.
  const auto r = client()->Post(path.c_str(), form(kHome, QString()), "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400);
}

TEST_P(WebServerTest, JsonAnswerHasTheAccountsShape) {
  const QString code = codeFor(kHome);
  startServer();
  const auto r = getApi(kHome, code);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200) << r->body;
  EXPECT_EQ(r->get_header_value("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(r->get_header_value("Cache-Control"), "no-store");
  const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
  // QJsonObject returns its keys sorted, so this list is alphabetical and proves there are no
  // other keys.
  EXPECT_EQ(o.keys(), (QStringList{u"currentYear"_qs, u"deadline"_qs, u"heatingArea"_qs, u"name"_qs,
                                   u"openItems"_qs, u"payments"_qs}));
  EXPECT_EQ(o[u"name"_qs].toString(), u"张**"_qs);
  EXPECT_EQ(o[u"heatingArea"_qs].toString(), u"100.00"_qs);
  EXPECT_EQ(o[u"deadline"_qs].toString(), u"2026-12-31"_qs);
  const QJsonObject item = o[u"openItems"_qs].toArray().first().toObject();
  // Comparing the whole maps rejects extra fields; amounts are strings with two decimals.
  EXPECT_EQ(item.toVariantMap(), (QJsonObject{{u"year"_qs, u"2026"_qs}, {u"feeName"_qs, u"供暖年费"_qs},
                               {u"arrears"_qs, u"750.00"_qs}, {u"lateFee"_qs, u"0.00"_qs}}.toVariantMap()));
  const QJsonArray payments = o[u"payments"_qs].toArray();
  ASSERT_EQ(payments.size(), 1);
  EXPECT_EQ(payments[0][u"amount"_qs].toString(), u"250.00"_qs);
  EXPECT_EQ(payments[0][u"serial"_qs].toString(), u"000017"_qs);
  EXPECT_EQ(payments[0][u"date"_qs].toString(), u"2026-11-02"_qs);
}

// TEST_P cases run only once the suite is instantiated, and this macro is the only place in the
// file that does so.
HC_ON_BOTH_ENGINES(WebServerTest);

}  // namespace
}  // namespace hc
