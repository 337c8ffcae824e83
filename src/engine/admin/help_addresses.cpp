#include "engine/admin/help_addresses.h"

#include <QRegularExpression>

#include "platform/ini/ini_file.h"

namespace hc {

HelpAddresses loadHelpAddresses(const QString& szIniPath) {
  IniFile ini(szIniPath);
  ini.load();  // an unreadable sz.ini leaves every address empty
  const auto setting = [&](const QString& section) {
    const QString v = ini.value(section, u"类型"_qs);
    return v == u"default"_qs ? QString() : v;
  };
  HelpAddresses a;
  a.makerPhone = setting(u"厂商电话"_qs);
  a.makerQq = setting(u"厂商QQ"_qs);
  a.makerEmail = setting(u"厂商EMAIL"_qs);
  a.makerWebsite = setting(u"厂商网站"_qs);
  a.tutorialPage = setting(u"视频教程网址"_qs);
  a.tutorialDownload = setting(u"视频下载网址"_qs);
  return a;
}

QUrl webPageUrl(const QString& address) {
  QString text = address.trimmed();
  if (text.isEmpty()) return {};
  // A scheme has no dot, so "www.example.cn:8080" is a host with a port, not a scheme.
  static const QRegularExpression hasScheme(u"^[A-Za-z][A-Za-z0-9+-]*:"_qs);
  if (!hasScheme.match(text).hasMatch()) text.prepend(u"http://"_qs);
  QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || (scheme != u"http"_qs && scheme != u"https"_qs) || url.host().isEmpty()) return {};
  return url;
}

}  // namespace hc
