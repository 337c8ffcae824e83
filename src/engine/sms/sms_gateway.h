#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace hc {

// The two gateway kinds an SMS account can use (短信帐户.网关).
enum class GatewayKind { Kind0739, Kind106 };

// "中亿传媒106" is the 106 gateway; "中亿传媒0739", an empty or any other text the 0739 one.
GatewayKind gatewayKindOf(const QString& stored);
QString gatewayKindText(GatewayKind kind);

// What a request asks the gateway.
struct SendRequest {
  QString account;
  QString password;
  QString mobile;
  QString text;
};

// Path and query of a request, every value percent-encoded from its bytes in
// `encoding` (a codec name such as "GBK"); the fixed keys and values stay as
// the gateway expects them. Empty when the encoding is unknown here.
QByteArray balanceRequestPath(GatewayKind kind, const QString& account, const QString& password,
                              const QString& encoding);
QByteArray sendRequestPath(GatewayKind kind, const SendRequest& request, const QString& encoding);

// A request path fit to show or log: the password's value replaced by "***".
QByteArray maskedRequestPath(const QByteArray& path);

// The text of a reply page's body (between <body …> and </body>, any case),
// trimmed; the whole page trimmed when it has no body element.
QString replyBodyText(const QByteArray& page);

// How a send reply is recorded on its queue row.
struct SendOutcome {
  QString zt;              // result text
  bool finished = false;   // fasongwanbi becomes true
  bool sent = false;       // the gateway took the message
};

// A send reply page of the gateway kind, by the gateways' reply tables; a reply
// neither table knows is a failure that names it.
SendOutcome sendOutcome(GatewayKind kind, const QByteArray& page);

// The remaining messages a balance reply page states; nothing when it states no number.
std::optional<qint64> balanceCount(const QByteArray& page);

// A failure before any reply (no connection, timeout, an HTTP error), with its reason.
SendOutcome failedOutcome(const QString& reason);

}  // namespace hc
