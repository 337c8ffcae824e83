#pragma once

#include <QString>
#include <QStringList>

#include "platform/db/database.h"
#include "web/web_options.h"

namespace hc::web {

// The firm's contact lines at the foot of every page (sz.ini).
struct WebBranding {
  QString firmName;        // 公司全称
  QString counterAddress;  // 柜台地址, read by this program only
  QString telephone;       // 电话
};

// Everything the service needs from the data folder.
struct WebConfig {
  ListenAddress listen{u"127.0.0.1"_qs, 8080};
  QStringList trustedProxies{u"127.0.0.1"_qs, u"::1"_qs};
  int threads = 16;
  ConnectionSettings database;  // read only on SQLite; the web role on PostgreSQL
  WebBranding branding;
  QString error;  // a Chinese message when the folder cannot serve

  bool ok() const { return error.isEmpty(); }
};

// Reads kf.ini and sz.ini of the data folder `folderPath`. A standalone folder
// must already hold gn.db: this program never creates a database.
WebConfig readWebConfig(const QString& folderPath);

}  // namespace hc::web
