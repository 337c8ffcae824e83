#pragma once

#include <QString>

namespace hc {

struct Session;

// Reads the firm and contact settings of sz.ini into the session, each "default"
// (or missing key) replaced by its default.
void loadBrandingSettings(const QString& szIniPath, Session& s);

// The workstation settings the log-in window reads when it is shown: 显示单元,
// 本机为远程分机, 打印模式 and 图标模式.
void loadWorkstationSettings(const QString& szIniPath, Session& s);

// Records whether this workstation reaches the server from outside (log-in check box).
bool writeRemoteWorkstation(const QString& szIniPath, bool remote, QString* error = nullptr);

// The initial password of the administrator account of a new database:
// sz.ini 管理员初始密码/类型, default "123".
QString initialAdminPassword(const QString& szIniPath);

}  // namespace hc
