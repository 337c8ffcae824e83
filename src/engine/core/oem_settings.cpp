#include "engine/core/oem_settings.h"

#include <array>

#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "platform/ini/ini_file.h"

namespace hc {
namespace {

// Each value with its sz.ini section; key 类型 for all.
struct OemField {
  const char16_t* section;
  QString OemSettings::*value;
  QString Session::*sessionValue;
};

constexpr std::array<OemField, 6> kFields{{
    {u"程序全称", &OemSettings::chengxu_quancheng, &Session::chengxu_quancheng},
    {u"公司全称", &OemSettings::gongsi_quancheng, &Session::gongsi_quancheng},
    {u"电话", &OemSettings::oem_dianhua, &Session::oem_dianhua},
    {u"QQ", &OemSettings::oem_qq, &Session::oem_qq},
    {u"email", &OemSettings::oem_email, &Session::oem_email},
    {u"网站", &OemSettings::oem_wangzhan, &Session::oem_wangzhan},
}};

const QString kKey = u"类型"_qs;

}  // namespace

OemSettings oemSettingsOf(const Session& s) {
  OemSettings out;
  for (const OemField& f : kFields) out.*f.value = s.*f.sessionValue;
  return out;
}

bool saveOemSettings(const QString& szIniPath, const OemSettings& values, Session& s, QString* error) {
  IniFile ini(szIniPath);
  // An unreadable file is not overwritten: the workstation settings in it would be lost.
  if (!ini.load(error)) return false;
  for (const OemField& f : kFields) ini.setValue(QString::fromUtf16(f.section), kKey, values.*f.value);
  createPrivateFile(szIniPath);  // saving keeps the mode
  if (!ini.save(error)) return false;
  for (const OemField& f : kFields) s.*f.sessionValue = ini.value(QString::fromUtf16(f.section), kKey);
  return true;
}

}  // namespace hc
