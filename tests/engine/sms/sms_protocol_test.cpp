/*
 * Tests the SMS protocol helpers without a database. They build and mask request paths for both
 * gateway kinds, read send and balance replies, split raw HTTP responses, and pick mobile numbers
 * out of phone fields. Each test is a table of inputs and expected outputs checked in a loop.
 * EXPECT keeps going after a mismatch, so one failing case does not hide the rest.
 */
#include <gtest/gtest.h>

#include "engine/sms/sms_gateway.h"
#include "engine/sms/sms_http.h"
#include "engine/sms/sms_numbers.h"

namespace hc::test {
namespace {

// Values that must reach the gateway intact: Chinese text, the query's own
// delimiters, '%', '+' and a space.
const QString kText = u"欠费&=+% 请"_qs;
// The expected bytes are written out literally, so encoding and escaping are compared against
// fixed values rather than recomputed by the code under test.
const QByteArray kTextEncoded = "%C7%B7%B7%D1%26%3D%2B%25%20%C7%EB";
const QString kPassword = u"p&=+% x"_qs;
const QByteArray kPasswordEncoded = "p%26%3D%2B%25%20x";

// Each path keeps its gateway's fixed page, parameter names and order. Only the account, password
// and text are percent-encoded, and the mobile number passes as is. An unknown codec name yields
// an empty path.
TEST(SmsRequestTest, EveryValueIsPercentEncodedInTheTextEncodingAndTheFixedPartsStay) {
  const SendRequest r{u"王 五"_qs, kPassword, u"13800000000"_qs, kText};
  const QByteArray name = "%CD%F5%20%CE%E5";
  struct Case {
    QByteArray actual;
    QByteArray expected;
  };
  const QList<Case> cases{
      {balanceRequestPath(GatewayKind::Kind0739, r.account, r.password, u"GBK"_qs),
       "/0576_GetAccount.asp?USERNAME=" + name + "&PASSWORD=" + kPasswordEncoded},
      {sendRequestPath(GatewayKind::Kind0739, r, u"GBK"_qs),
       "/0576_IO.asp?USERNAME=" + name + "&password=" + kPasswordEncoded + "&MOBILE=13800000000&CONTENT=" +
           kTextEncoded},
      {balanceRequestPath(GatewayKind::Kind106, r.account, r.password, u"GBK"_qs),
       "/daredo/pushsms/mingxun_score.jsp?CP_ID=" + name + "&CP_PASSWORD=" + kPasswordEncoded},
      {sendRequestPath(GatewayKind::Kind106, r, u"GBK"_qs),
       "/daredo/pushsms/mingxun_mt_rpt.jsp?CP_ID=" + name + "&CP_PASSWORD=" + kPasswordEncoded +
           "&PHONE=13800000000&DELIVEROID=0&MSG=" + kTextEncoded +
           "&SPNUMBER=100301&SVCTYPE=TEST&LINKID=TEST&AUTHCODE=TEST"},
      // Another encoding is a setting.
      {sendRequestPath(GatewayKind::Kind0739, {u"a"_qs, u"b"_qs, u"1"_qs, u"请"_qs}, u"UTF-8"_qs),
       "/0576_IO.asp?USERNAME=a&password=b&MOBILE=1&CONTENT=%E8%AF%B7"},
      {sendRequestPath(GatewayKind::Kind0739, r, u"no-such-codec"_qs), QByteArray()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// The message text itself contains "password=", and after masking the account name must still show
// while the encoded password is gone.
TEST(SmsRequestTest, AShownRequestNeverHoldsThePassword) {
  const SendRequest r{u"acct"_qs, u"s3cret&x"_qs, u"13800000000"_qs, u"password=s3cret"_qs};
  for (GatewayKind kind : {GatewayKind::Kind0739, GatewayKind::Kind106}) {
    for (const QByteArray& path : {sendRequestPath(kind, r, u"GBK"_qs),
                                   balanceRequestPath(kind, r.account, r.password, u"GBK"_qs)}) {
      const QByteArray shown = maskedRequestPath(path);
      EXPECT_FALSE(shown.contains("s3cret%26x")) << shown.constData();
      EXPECT_TRUE(shown.contains("=***")) << shown.constData();
      EXPECT_TRUE(shown.contains("acct"));
    }
  }
}

// A 0739 reply is read from the BODY element whatever its case, attributes or whitespace, or from
// a bare page. Any positive number means sent, the listed negative codes get their own zt, and 0,
// other negatives, text or an empty body are unreadable failures. A 106 reply holding OK is sent,
// and one starting with ERROR is finished but not sent. A bare number is unreadable for the 106
// kind.
TEST(SmsReplyTest, SendRepliesByGatewayKind) {
  struct Case {
    GatewayKind kind;
    QByteArray page;
    QString zt;
    bool finished;
    bool sent;
  };
  // Wraps a reply the way a gateway page arrives, with CRLF after the BODY tag.
  const auto page = [](const char* reply) { return "<html><head></head><BODY>\r\n" + QByteArray(reply) + "</BODY></html>"; };
  const GatewayKind k0739 = GatewayKind::Kind0739, k106 = GatewayKind::Kind106;
  const QList<Case> cases{
      {k0739, page("1"), u"发送成功"_qs, true, true},
      {k0739, page("27"), u"发送成功"_qs, true, true},
      {k0739, "<body class='x'>\n 3 \n</body>", u"发送成功"_qs, true, true},  // any case, attributes, spaces
      {k0739, "5", u"发送成功"_qs, true, true},                                 // a bare reply without markup
      {k0739, page("-1"), u"余额不足"_qs, false, false},
      {k0739, page("-2"), u"余额为０"_qs, false, false},
      {k0739, page("-8"), u"内容为空"_qs, false, false},
      {k0739, page("-9"), u"帐号不正确"_qs, false, false},
      {k0739, page("-999"), u"提交失败、帐号有误、参数有误"_qs, false, false},
      {k0739, page("0"), u"发送失败：网关应答无法识别：0"_qs, false, false},
      {k0739, page("-3"), u"发送失败：网关应答无法识别：-3"_qs, false, false},
      {k0739, page("Server Error"), u"发送失败：网关应答无法识别：Server Error"_qs, false, false},
      {k0739, page(""), u"发送失败：网关应答为空"_qs, false, false},
      {k106, page("<p>OK</p>"), u"发送成功"_qs, true, true},
      {k106, page("ERROR 17"), u"发送失败"_qs, true, false},
      {k106, page("1"), u"发送失败：网关应答无法识别：1"_qs, false, false},
  };
  for (const Case& c : cases) {
    const SendOutcome o = sendOutcome(c.kind, c.page);
    EXPECT_EQ(o.zt, c.zt) << c.page.constData();
    EXPECT_EQ(o.finished, c.finished) << c.page.constData();
    EXPECT_EQ(o.sent, c.sent) << c.page.constData();
  }
  // A long unknown reply is cut short to fit the result column.
  EXPECT_LT(sendOutcome(k0739, page(QByteArray(1000, 'x').constData())).zt.size(), 120);
}

// balanceCount returns the number in the body, negative codes included, and nullopt for a
// non-numeric or empty page. gatewayKindOf maps a stored gateway name to its kind, and an empty
// name falls back to Kind0739.
TEST(SmsReplyTest, BalanceRepliesAndGatewayKinds) {
  EXPECT_EQ(balanceCount("<html><BODY>\r\n120</BODY></html>"), 120);
  EXPECT_EQ(balanceCount("<body>-9</body>"), -9);
  EXPECT_EQ(balanceCount("<body>帐号错误</body>"), std::nullopt);
  EXPECT_EQ(balanceCount(""), std::nullopt);

  EXPECT_EQ(gatewayKindOf(u"中亿传媒106"_qs), GatewayKind::Kind106);
  EXPECT_EQ(gatewayKindOf(u"中亿传媒0739"_qs), GatewayKind::Kind0739);
  EXPECT_EQ(gatewayKindOf(QString()), GatewayKind::Kind0739);
}

// A body comes only from a 200 response, read by Content-Length or by decoding chunks. For
// example, chunks of sizes 4 and 3, one with an extension after ';', give "<bod" and "y>1", joined
// as "<body>1". Another status names its code. A missing status line or a cut-off head is "not a
// page", and an empty response means the connection dropped.
TEST(SmsReplyTest, HttpResponsesGiveTheirBodyOrTheFailure) {
  struct Case {
    QByteArray response;
    QByteArray body;
    QString failure;
  };
  const QList<Case> cases{
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\n<b>", "<b>", {}},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n<bod\r\n3;x\r\ny>1\r\n0\r\n\r\n", "<body>1", {}},
      {"HTTP/1.0 500 Internal Server Error\r\n\r\n-1", {}, u"短信网关返回HTTP状态500"_qs},
      {"1", {}, u"短信网关的应答不是网页"_qs},
      {"HTTP/1.1 200 OK\r\nContent-Le", {}, u"短信网关的应答不是网页"_qs},  // cut off in its head
      {{}, {}, u"短信网关中断了连接"_qs},
  };
  for (const Case& c : cases) {
    const GatewayPage page = parseHttpResponse(c.response);
    EXPECT_EQ(page.body, c.body) << c.response.constData();
    EXPECT_EQ(page.failure, c.failure) << c.response.constData();
  }
}

// mobileFromPhoneField takes the first comma-separated part that is a mobile, ignores landlines
// and anything after a space, and returns empty when there is none.
TEST(SmsNumbersTest, MobileNumbersTakenFromThePhoneField) {
  struct Case {
    QString field;
    QString mobile;
  };
  const QList<Case> cases{
      {u"13800000001"_qs, u"13800000001"_qs},
      {u"13800000001,13900000002"_qs, u"13800000001"_qs},  // two mobiles: the first
      {u"0739-5551234,13800000003"_qs, u"13800000003"_qs},  // landline, then a mobile
      {u"0739-5551234,13800000003 张"_qs, u"13800000003"_qs},
      {u"0739-5551234"_qs, QString()},                        // a landline only
      {u"0739-5551234,0739-5556789"_qs, QString()},
      {QString(), QString()},
  };
  for (const Case& c : cases) EXPECT_EQ(mobileFromPhoneField(c.field), c.mobile) << c.field.toStdString();

  // mobilesForAll keeps one mobile per field in first-seen order. It drops repeated mobiles and
  // fields without one, and "13900000002,1" yields its first part.
  EXPECT_EQ(mobilesForAll({u"13800000001"_qs, u"0739-1,13800000001"_qs, u"0739-2"_qs, u"13900000002,1"_qs}),
            QStringList({u"13800000001"_qs, u"13900000002"_qs}));
  // queueNumberLines trims each line and drops blank ones, handling CRLF too, but keeps repeated
  // numbers.
  EXPECT_EQ(queueNumberLines(u"13800000001\n\n  \n 13900000002 \r\n13800000001"_qs),
            QStringList({u"13800000001"_qs, u"13900000002"_qs, u"13800000001"_qs}));
}

}  // namespace
}  // namespace hc::test
