/*
 * Guards the OEM settings save with 权限管理 as read from 登陆 now, then defers to saveOemSettings.
 */
#include "engine/admin/oem_branding.h"

#include "engine/access/rights.h"
#include "engine/access/stored_rights.h"
#include "engine/core/oem_settings.h"
#include "engine/core/session.h"

namespace hc {

bool saveBranding(Database& db, const QString& szIniPath, const OemSettings& values, Session& s, QString* error) {
  if (auto noRight = storedRightRefusal(db, s.yonghuming, kRightsManagementColumn, kRightsManagementPosition)) {
    // `error` may be null; the refusal is then signalled only by false.
    if (error) *error = *noRight;
    return false;
  }
  return saveOemSettings(szIniPath, values, s, error);
}

}  // namespace hc
