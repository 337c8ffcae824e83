#pragma once

#include <QString>

namespace hc {

class Database;
struct OemSettings;
struct Session;

// The OEM window's save: the branding changes what every window and receipt
// calls the firm, so it needs 权限管理 as 登陆 holds it now. A refusal or a
// file that cannot be written gives false and the Chinese message; sz.ini and
// the session are then left as they were.
bool saveBranding(Database& db, const QString& szIniPath, const OemSettings& values, Session& s, QString* error);

}  // namespace hc
