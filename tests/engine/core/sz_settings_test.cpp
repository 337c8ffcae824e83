/*
 * Loads a hand-written sz.ini into a Session with loadBrandingSettings and
 * loadWorkstationSettings. Missing sections and the value default fall back to built-in defaults,
 * and section names match regardless of case. writeRemoteWorkstation then turns yuancheng_fenji on
 * while the rest of the file is kept.
 */
#include "engine/core/sz_settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/core/session.h"
#include "platform/ini/ini_file.h"

namespace hc {
namespace {

TEST(SzIni, DefaultsReplaceMissingKeysAndTheWordDefault) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"sz.ini"_qs);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[公司简称]\n类型=default\n[email]\n类型=a@b.cn\n[显示单元]\n类型=是\n[打印模式]\n类型=直接打印\n");
  f.close();
  Session s;
  loadBrandingSettings(path, s);
  loadWorkstationSettings(path, s);
  // 公司简称 holds default, so the built-in short name replaces it.
  EXPECT_EQ(s.gongsi_jiancheng, u"岚泰"_qs);
  EXPECT_EQ(s.chengxu_quancheng, u"岚泰供暖收费管理系统"_qs);
  EXPECT_EQ(s.teshu_yaoqiu, u"无"_qs);
  EXPECT_EQ(s.oem_email, u"a@b.cn"_qs);  // section names ignore case
  EXPECT_EQ(s.xianshi_danyuan, u"是"_qs);
  EXPECT_EQ(s.dayin_moshi, u"直接打印"_qs);
  EXPECT_EQ(s.tubiao_moshi, u"默认模式"_qs);
  EXPECT_EQ(s.yuancheng_fenji, u"否"_qs);
  // The file has no password entry, so the initial administrator password falls back to 123.
  EXPECT_EQ(initialAdminPassword(path), u"123"_qs);

  ASSERT_TRUE(writeRemoteWorkstation(path, true));
  loadWorkstationSettings(path, s);
  EXPECT_EQ(s.yuancheng_fenji, u"是"_qs);
  IniFile kept(path);
  kept.load();
  EXPECT_EQ(kept.value(u"打印模式"_qs, u"类型"_qs), u"直接打印"_qs);  // the rest of the file stays
}

}  // namespace
}  // namespace hc
