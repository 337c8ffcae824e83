/*
 * Turns an SMS account and message into the request path of either gateway kind, and reads the
 * gateways' reply pages back into send outcomes and balance counts. Values are encoded in a
 * configured codec and then percent-encoded, and any encoding failure empties the whole path so
 * callers can refuse it. Replies are taken from the page body, and a result quotes only a short
 * piece of a reply it does not understand.
 */
#include "engine/sms/sms_gateway.h"

#include <QRegularExpression>
#include <QStringEncoder>

namespace hc {
namespace {

const QString k0739 = u"中亿传媒0739"_qs;
const QString k106 = u"中亿传媒106"_qs;

// Longest piece of a gateway's own text that a result keeps (zt holds 255).
constexpr int kQuotedReplyLength = 80;

// Fails on a codec name QStringEncoder does not know and on text the codec cannot represent.
std::optional<QByteArray> encoded(const QString& value, const QString& encoding) {
  QStringEncoder encoder(encoding.toLatin1().constData());
  if (!encoder.isValid()) return std::nullopt;
  const QByteArray bytes = encoder.encode(value);
  if (encoder.hasError()) return std::nullopt;
  return bytes.toPercentEncoding();
}

// Joins fixed keys with encoded values: "key" followed by a value, or a fixed
// piece of query text when the value is null.
struct QueryPart {
  const char* fixed;
  const QString* value;
};

// Appends each fixed piece, then its encoded value; a single value that fails to encode returns an
// empty array, not a partial path.
QByteArray buildPath(const char* path, std::initializer_list<QueryPart> parts, const QString& encoding) {
  QByteArray out(path);
  for (const QueryPart& p : parts) {
    out += p.fixed;
    if (!p.value) continue;
    const std::optional<QByteArray> v = encoded(*p.value, encoding);
    if (!v) return {};
    out += *v;
  }
  return out;
}

QString quoted(const QString& reply) {
  QString text = reply.simplified();
  // Runs of whitespace collapse first, then text over 80 characters is cut to 80 plus an ellipsis,
  // so the result fits zt.
  if (text.size() > kQuotedReplyLength) text = text.left(kQuotedReplyLength) + u"…"_qs;
  return text;
}

SendOutcome notUnderstood(const QString& reply) {
  return failedOutcome(reply.isEmpty() ? u"网关应答为空"_qs : u"网关应答无法识别：%1"_qs.arg(quoted(reply)));
}

SendOutcome outcome0739(const QString& reply) {
  bool ok = false;
  // The whole trimmed reply must be an integer: "5" is success, "-9" has its own text, and "-3" or
  // "ok" are not understood. Known error codes leave finished and sent false.
  const qint64 code = reply.toLongLong(&ok);
  if (!ok) return notUnderstood(reply);
  if (code >= 1) return {u"发送成功"_qs, true, true};
  static const QList<QPair<qint64, QString>> codes{{-1, u"余额不足"_qs},
                                                   {-2, u"余额为０"_qs},
                                                   {-8, u"内容为空"_qs},
                                                   {-9, u"帐号不正确"_qs},
                                                   {-999, u"提交失败、帐号有误、参数有误"_qs}};
  for (const auto& [c, text] : codes)
    if (c == code) return {text, false, false};
  return notUnderstood(reply);
}

}  // namespace

GatewayKind gatewayKindOf(const QString& stored) { return stored == k106 ? GatewayKind::Kind106 : GatewayKind::Kind0739; }

QString gatewayKindText(GatewayKind kind) { return kind == GatewayKind::Kind106 ? k106 : k0739; }

QByteArray balanceRequestPath(GatewayKind kind, const QString& account, const QString& password,
                              const QString& encoding) {
  if (kind == GatewayKind::Kind106)
    return buildPath("/daredo/pushsms/mingxun_score.jsp", {{"?CP_ID=", &account}, {"&CP_PASSWORD=", &password}},
                     encoding);
  return buildPath("/0576_GetAccount.asp", {{"?USERNAME=", &account}, {"&PASSWORD=", &password}}, encoding);
}

QByteArray sendRequestPath(GatewayKind kind, const SendRequest& r, const QString& encoding) {
  if (kind == GatewayKind::Kind106)
    return buildPath("/daredo/pushsms/mingxun_mt_rpt.jsp",
                     {{"?CP_ID=", &r.account},
                      {"&CP_PASSWORD=", &r.password},
                      {"&PHONE=", &r.mobile},
                      {"&DELIVEROID=0&MSG=", &r.text},
                      {"&SPNUMBER=100301&SVCTYPE=TEST&LINKID=TEST&AUTHCODE=TEST", nullptr}},
                     encoding);
  return buildPath("/0576_IO.asp",
                   {{"?USERNAME=", &r.account},
                    {"&password=", &r.password},
                    {"&MOBILE=", &r.mobile},
                    {"&CONTENT=", &r.text}},
                   encoding);
}

QByteArray maskedRequestPath(const QByteArray& path) {
  // Matches password= or cp_password= in any case after ? or & and replaces the value up to the
  // next &: "?USERNAME=a&PASSWORD=x&MOBILE=1" becomes "?USERNAME=a&PASSWORD=***&MOBILE=1". Reading
  // it as Latin-1 keeps it intact, because the fixed pieces are ASCII and the values
  // percent-encoded.
  static const QRegularExpression password(u"([?&](?:password|cp_password)=)[^&]*"_qs,
                                           QRegularExpression::CaseInsensitiveOption);
  return QString::fromLatin1(path).replace(password, u"\\1***"_qs).toLatin1();
}

QString replyBodyText(const QByteArray& page) {
  // The greedy capture runs from the first body tag to the last closing one; the page is decoded
  // as UTF-8.
  static const QRegularExpression body(u"<body[^>]*>(.*)</body\\s*>"_qs,
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
  const QString text = QString::fromUtf8(page);
  const QRegularExpressionMatch m = body.match(text);
  return (m.hasMatch() ? m.captured(1) : text).trimmed();
}

SendOutcome sendOutcome(GatewayKind kind, const QByteArray& page) {
  const QString reply = replyBodyText(page);
  if (kind == GatewayKind::Kind0739) return outcome0739(reply);
  // The 106 kind only looks for the substrings OK and ERROR, OK first; ERROR finishes the row
  // without counting it as sent.
  if (reply.contains(u"OK"_qs)) return {u"发送成功"_qs, true, true};
  if (reply.contains(u"ERROR"_qs)) return {u"发送失败"_qs, true, false};
  return notUnderstood(reply);
}

std::optional<qint64> balanceCount(const QByteArray& page) {
  bool ok = false;
  // Any text beside the number, such as a trailing word, leaves the count absent.
  const qint64 count = replyBodyText(page).toLongLong(&ok);
  if (!ok) return std::nullopt;
  return count;
}

SendOutcome failedOutcome(const QString& reason) { return {u"发送失败："_qs + reason, false, false}; }

}  // namespace hc
