/*
 * Reads a data folder into a WebConfig: kf.ini for the service's own keys, then the shared kf
 * settings for the database connection, then sz.ini for the branding. Reading stops at the first
 * error, which is stored in error with only the fields filled so far.
 */
#include "web/web_config.h"

#include <QFileInfo>

#include "engine/core/data_folder.h"
#include "engine/core/kf_settings.h"
#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/ini/ini_file.h"

namespace hc::web {
namespace {

// Each kf.ini setting is a section of its own with the single key "值".
const QString kKfKey = u"值"_qs;
const QString kMissing = u"default"_qs;

// An absent key and one written as "default" both read as empty, meaning unset.
QString kfValue(const IniFile& kf, const QString& section) {
  const QString v = kf.value(section, kKfKey, kMissing).trimmed();
  return v == kMissing ? QString() : v;
}

WebBranding readBranding(const QString& szIniPath) {
  Session s;
  loadBrandingSettings(szIniPath, s);
  IniFile sz(szIniPath);
  sz.load();
  // The counter address is read from the section 柜台地址 under the key 类型.
  QString counter = sz.value(u"柜台地址"_qs, u"类型"_qs, kMissing).trimmed();
  if (counter == kMissing) counter.clear();
  return {s.gongsi_quancheng, counter, s.oem_dianhua};
}

// The service's own keys of kf.ini; the first refusal found, or an empty text.
QString readServiceKeys(const IniFile& kf, WebConfig& c) {
  // The current host is passed as the default, so ":9090" keeps 127.0.0.1.
  if (const QString listen = kfValue(kf, u"网页监听"_qs); !listen.isEmpty()) {
    const auto a = parseListenAddress(listen, c.listen.host);
    if (!a) return u"kf.ini 中“网页监听”的值“%1”不是“主机:端口”，例如 127.0.0.1:8080"_qs.arg(listen);
    c.listen = *a;
  }
  if (const QString proxies = kfValue(kf, u"网页信任代理"_qs); !proxies.isEmpty()) {
    c.trustedProxies.clear();
    for (const QString& p : proxies.split(u',', Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) c.trustedProxies << p.trimmed();
  }
  if (const QString threads = kfValue(kf, u"网页线程数"_qs); !threads.isEmpty()) {
    bool ok = false;
    c.threads = threads.toInt(&ok);
    if (!ok || c.threads < 1 || c.threads > 256) return u"kf.ini 中“网页线程数”应为 1 到 256 之间的整数"_qs;
  }
  return {};
}

}  // namespace

WebConfig readWebConfig(const QString& folderPath) {
  WebConfig c;
  const DataFolder folder(folderPath);
  IniFile kf(folder.kfIni());
  QString error;
  if (!kf.load(&error)) {
    c.error = error;
    return c;
  }
  // The service's own keys are checked first, so their error is reported before any from the
  // shared settings.
  if (c.error = readServiceKeys(kf, c); !c.ok()) return c;

  const KfReadResult settings = readKfIni(folder.kfIni());
  if (!settings.ok()) {
    c.error = settings.error;
    return c;
  }
  c.database = mainConnection(settings.settings, folder.mainDatabase());
  if (settings.settings.isNetwork()) {
    // The web role's password comes from libpq's password file or the local
    // authentication, never from kf.ini: the firm's own password stays out.
    if (const QString role = kfValue(kf, u"网页用户名"_qs); !role.isEmpty()) {
      c.database.user = role;
      c.database.password.clear();
    }
  } else {
    // Checked before anything opens the file, since this program must not create gn.db.
    if (!QFileInfo::exists(c.database.file)) {
      c.error = u"数据文件夹 %1 中没有数据库 gn.db：请用 --data 或 HEATCHARGE_HOME 指定公司的数据文件夹"_qs.arg(
          folder.path());
      return c;
    }
    // refusalForWritingConnection refuses an SQLite connection without this flag, so the service
    // would not start.
    c.database.readOnly = true;
  }
  c.branding = readBranding(folder.szIni());
  return c;
}

}  // namespace hc::web
