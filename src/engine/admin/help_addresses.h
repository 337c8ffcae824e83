#pragma once

#include <QString>
#include <QUrl>

namespace hc {

// The maker's own contact data, shown in the About window of an installation
// that is not re-branded, and the addresses of the on-line video tutorials.
// Each is an sz.ini section with key 类型; a missing key or "default" is empty,
// since only the deploying firm knows them.
struct HelpAddresses {
  QString makerPhone;     // 厂商电话
  QString makerQq;        // 厂商QQ
  QString makerEmail;     // 厂商EMAIL
  QString makerWebsite;   // 厂商网站
  QString tutorialPage;   // 视频教程网址: the page that plays the tutorial videos
  QString tutorialDownload;  // 视频下载网址: the archive of the tutorial videos
};

HelpAddresses loadHelpAddresses(const QString& szIniPath);

// The web page a typed or configured address names, or an invalid QUrl when it
// is no http or https address. An address without a scheme ("www.example.cn")
// is taken as http. Anything else (file:, javascript:, a program path) is
// refused, since the address comes from an editable settings file and is
// handed to the system's opener.
QUrl webPageUrl(const QString& address);

}  // namespace hc
