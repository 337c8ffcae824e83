#pragma once

#include <QString>

namespace hc {

struct Session;

// Reads the firm and contact settings of sz.ini into the session, each "default"
// (or missing key) replaced by its default.
void loadBrandingSettings(const QString& szIniPath, Session& s);

// The initial password of the administrator account of a new database:
// sz.ini 管理员初始密码/类型, default "123".
QString initialAdminPassword(const QString& szIniPath);

}  // namespace hc
