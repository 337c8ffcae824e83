#pragma once

#include <QString>
#include <QUrl>

#include "engine/sms/sms_gateway.h"

namespace hc {

class Database;

// Where the gateways are reached and how message text is encoded. Kept in
// 系统设置, so every workstation and the batch program use the same.
struct GatewayAddress {
  QString host;  // empty = not set up
  int port = 80;
};

struct SmsGatewaySettings {
  GatewayAddress gateway0739;
  GatewayAddress gateway106;
  QString encoding = QStringLiteral("GBK");  // of the message text in requests

  const GatewayAddress& address(GatewayKind kind) const {
    return kind == GatewayKind::Kind106 ? gateway106 : gateway0739;
  }
  GatewayAddress& address(GatewayKind kind) { return kind == GatewayKind::Kind106 ? gateway106 : gateway0739; }
};

// Unset values keep their defaults. Throws DbError.
SmsGatewaySettings readSmsGatewaySettings(Database& db);

// Stores all of them; returns the refusal (empty when stored): a host that is
// no host name or address, a port outside 1..65535, an encoding unknown here.
// Throws DbError.
QString saveSmsGatewaySettings(Database& db, const SmsGatewaySettings& settings);

// The refusal of an address (empty when it can be used).
QString gatewayAddressProblem(const GatewayAddress& address);

// The full URL of a request path at an address.
QUrl gatewayUrl(const GatewayAddress& address, const QByteArray& path);

}  // namespace hc
