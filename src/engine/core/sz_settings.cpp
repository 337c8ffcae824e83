/*
 * Reads and writes sz.ini. Each setting lives in a section named after it, under the key 类型. A
 * missing key or the word "default" gives the caller's fallback. The two loaders copy the values
 * into Session fields, and writeRemoteWorkstation changes one value and saves the file.
 */
#include "engine/core/sz_settings.h"

#include "engine/core/data_folder.h"
#include "engine/core/session.h"
#include "platform/ini/ini_file.h"

namespace hc {
namespace {

const QString kKey = u"类型"_qs;

QString setting(const IniFile& ini, const QString& section, const QString& fallback) {
  // A missing key also reads as "default", so both cases give the fallback. For example, with no
  // 公司简称 section the short name is "岚泰".
  const QString v = ini.value(section, kKey, u"default"_qs);
  return v == u"default"_qs ? fallback : v;
}

}  // namespace

void loadBrandingSettings(const QString& szIniPath, Session& s) {
  IniFile ini(szIniPath);
  // The result of load is ignored, so a missing file simply yields every fallback.
  ini.load();  // an unreadable sz.ini leaves every setting at its default
  s.gongsi_jiancheng = setting(ini, u"公司简称"_qs, u"岚泰"_qs);
  s.oem_qq = setting(ini, u"QQ"_qs, QString());
  s.oem_email = setting(ini, u"EMAIL"_qs, QString());
  s.oem_wangzhan = setting(ini, u"网站"_qs, QString());
  s.oem_dianhua = setting(ini, u"电话"_qs, QString());
  s.gongsi_quancheng = setting(ini, u"公司全称"_qs, u"岚泰热力科技有限公司"_qs);
  s.chengxu_quancheng = setting(ini, u"程序全称"_qs, u"岚泰供暖收费管理系统"_qs);
  s.teshu_yaoqiu = setting(ini, u"特殊要求"_qs, u"无"_qs);
}

void loadWorkstationSettings(const QString& szIniPath, Session& s) {
  IniFile ini(szIniPath);
  ini.load();
  s.xianshi_danyuan = setting(ini, u"显示单元"_qs, u"否"_qs);
  s.yuancheng_fenji = setting(ini, u"本机为远程分机"_qs, u"否"_qs);
  s.dayin_moshi = setting(ini, u"打印模式"_qs, u"打印预览"_qs);
  s.tubiao_moshi = setting(ini, u"图标模式"_qs, u"默认模式"_qs);
}

bool writeRemoteWorkstation(const QString& szIniPath, bool remote, QString* error) {
  IniFile ini(szIniPath);
  // The file must load before it is written, so that a failed read is not saved back as a file
  // that holds only this one key.
  if (!ini.load(error)) return false;
  ini.setValue(u"本机为远程分机"_qs, kKey, remote ? u"是"_qs : u"否"_qs);
  createPrivateFile(szIniPath);  // saving keeps the mode
  return ini.save(error);
}

QString initialAdminPassword(const QString& szIniPath) {
  IniFile ini(szIniPath);
  ini.load();
  // A new database's administrator gets "123" unless sz.ini names another password.
  return setting(ini, u"管理员初始密码"_qs, u"123"_qs);
}

}  // namespace hc
