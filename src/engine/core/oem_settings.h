#pragma once

#include <QString>

namespace hc {

struct Session;

// The branding a reseller may change in the OEM window: program and firm
// names and the contact data of the About window.
struct OemSettings {
  QString chengxu_quancheng;  // 程序全称, first part of the main-window caption
  QString gongsi_quancheng;   // 公司全称
  QString oem_dianhua;        // 电话
  QString oem_qq;             // QQ
  QString oem_email;          // EMAIL
  QString oem_wangzhan;       // 网站
};

OemSettings oemSettingsOf(const Session& s);

// Writes the six values to sz.ini and, once the file is saved, into the session
// (as the file holds them, so a restart shows the same). A file that cannot be
// read or written gives false and a Chinese message; the session is then left
// as it was.
bool saveOemSettings(const QString& szIniPath, const OemSettings& values, Session& s, QString* error = nullptr);

}  // namespace hc
