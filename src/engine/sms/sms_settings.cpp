/*
 * Reads and writes the SMS gateway settings as name/value rows of 系统设置 and builds request URLs
 * from them. readSmsGatewaySettings fills a defaulted SmsGatewaySettings from whichever rows hold
 * a value, saveSmsGatewaySettings validates and then upserts all five values in one transaction,
 * and gatewayAddressProblem is the shared test of a usable host and port.
 */
#include "engine/sms/sms_settings.h"

#include <QStringEncoder>

#include "platform/db/database.h"
#include "platform/db/transaction.h"

namespace hc {
namespace {

// Names in 系统设置.
const QString kHost0739 = u"短信网关0739主机"_qs;
const QString kPort0739 = u"短信网关0739端口"_qs;
const QString kHost106 = u"短信网关106主机"_qs;
const QString kPort106 = u"短信网关106端口"_qs;
const QString kEncoding = u"短信文字编码"_qs;

// The upsert replaces the value of an existing 设置名称, so saving again leaves one row per name.
void storeSetting(Database& db, const QString& name, const QString& value) {
  db.exec(u"insert into 系统设置 (设置名称, 设置值) values (:名称, :值) "
          "on conflict (设置名称) do update set 设置值=excluded.设置值"_qs,
          {{u"名称"_qs, name}, {u"值"_qs, value}});
}

}  // namespace

SmsGatewaySettings readSmsGatewaySettings(Database& db) {
  const ResultTable rows = db.select(u"select 设置名称, 设置值 from 系统设置 where 设置名称 in "
                                     "(:h1, :p1, :h2, :p2, :e)"_qs,
                                     {{u"h1"_qs, kHost0739}, {u"p1"_qs, kPort0739}, {u"h2"_qs, kHost106},
                                      {u"p2"_qs, kPort106}, {u"e"_qs, kEncoding}});
  SmsGatewaySettings s;
  for (const QVariantList& row : rows.rows) {
    const QString name = row.value(0).toString();
    const QString value = row.value(1).toString().trimmed();
    // Blank values are skipped so the defaults (port 80, GBK) remain; a port that is not a number
    // becomes 0 through toInt, which gatewayAddressProblem refuses.
    if (value.isEmpty()) continue;
    if (name == kHost0739) s.gateway0739.host = value;
    if (name == kHost106) s.gateway106.host = value;
    if (name == kPort0739) s.gateway0739.port = value.toInt();
    if (name == kPort106) s.gateway106.port = value.toInt();
    if (name == kEncoding) s.encoding = value;
  }
  return s;
}

QString gatewayAddressProblem(const GatewayAddress& address) {
  if (address.host.trimmed().isEmpty()) return u"短信网关地址尚未设置"_qs;
  QUrl url;
  // StrictMode leaves the URL invalid for text that is no host name or address.
  url.setHost(address.host.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return u"短信网关地址“%1”不正确"_qs.arg(address.host);
  if (address.port < 1 || address.port > 65535) return u"短信网关端口应为1到65535之间的整数"_qs;
  return {};
}

QString saveSmsGatewaySettings(Database& db, const SmsGatewaySettings& s) {
  // An empty host is allowed on save so one gateway can stay unset; only filled hosts must pass.
  for (const GatewayAddress* a : {&s.gateway0739, &s.gateway106})
    if (!a->host.trimmed().isEmpty())
      if (const QString problem = gatewayAddressProblem(*a); !problem.isEmpty()) return problem;
  // The encoding must be a name QStringEncoder knows, such as "GBK".
  if (!QStringEncoder(s.encoding.toLatin1().constData()).isValid())
    return u"不支持的短信文字编码：%1"_qs.arg(s.encoding);
  Transaction transaction(db);
  storeSetting(db, kHost0739, s.gateway0739.host.trimmed());
  storeSetting(db, kPort0739, QString::number(s.gateway0739.port));
  storeSetting(db, kHost106, s.gateway106.host.trimmed());
  storeSetting(db, kPort106, QString::number(s.gateway106.port));
  storeSetting(db, kEncoding, s.encoding);
  transaction.commit();
  return {};
}

QUrl gatewayUrl(const GatewayAddress& address, const QByteArray& path) {
  // The path keeps its encoded query; scheme, host and port are set on it afterwards, without
  // checking the address.
  QUrl url = QUrl::fromEncoded(path, QUrl::StrictMode);
  url.setScheme(u"http"_qs);
  url.setHost(address.host.trimmed());
  url.setPort(address.port);
  return url;
}

}  // namespace hc
