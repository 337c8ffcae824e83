#include "engine/core/oem_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "engine/core/session.h"
#include "engine/core/sz_settings.h"
#include "platform/ini/ini_file.h"

namespace hc {
namespace {

const OemSettings kReseller{u"北辰供热收费系统"_qs, u"北辰热力有限公司"_qs, u"0471-1234567"_qs,
                            u"10001,10002"_qs,     u"kefu@beichen.cn"_qs,  u"www.beichen.cn"_qs};

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

TEST(OemSettings, SavesTheSixValuesAndTheSessionFollows) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"sz.ini"_qs);
  // An existing file with the e-mail in upper case and a workstation setting.
  writeFile(path, "[EMAIL]\n类型=old@x.cn\n[打印模式]\n类型=直接打印\n");
  Session s;

  QString error;
  ASSERT_TRUE(saveOemSettings(path, kReseller, s, &error)) << error.toStdString();

  IniFile ini(path);
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.value(u"程序全称"_qs, u"类型"_qs), kReseller.chengxu_quancheng);
  EXPECT_EQ(ini.value(u"公司全称"_qs, u"类型"_qs), kReseller.gongsi_quancheng);
  EXPECT_EQ(ini.value(u"电话"_qs, u"类型"_qs), kReseller.oem_dianhua);
  EXPECT_EQ(ini.value(u"QQ"_qs, u"类型"_qs), kReseller.oem_qq);
  EXPECT_EQ(ini.value(u"EMAIL"_qs, u"类型"_qs), kReseller.oem_email);  // the existing section, replaced
  EXPECT_EQ(ini.value(u"网站"_qs, u"类型"_qs), kReseller.oem_wangzhan);
  EXPECT_EQ(ini.value(u"打印模式"_qs, u"类型"_qs), u"直接打印"_qs);  // the rest of the file stays

  const OemSettings now = oemSettingsOf(s);
  EXPECT_EQ(now.chengxu_quancheng, kReseller.chengxu_quancheng);
  EXPECT_EQ(now.gongsi_quancheng, kReseller.gongsi_quancheng);
  EXPECT_EQ(now.oem_dianhua, kReseller.oem_dianhua);
  EXPECT_EQ(now.oem_qq, kReseller.oem_qq);
  EXPECT_EQ(now.oem_email, kReseller.oem_email);
  EXPECT_EQ(now.oem_wangzhan, kReseller.oem_wangzhan);

  // What a restart reads is what the session holds now.
  Session restarted;
  loadBrandingSettings(path, restarted);
  EXPECT_EQ(oemSettingsOf(restarted).oem_email, kReseller.oem_email);
  EXPECT_EQ(restarted.chengxu_quancheng, kReseller.chengxu_quancheng);
}

TEST(OemSettings, TheSessionHoldsWhatTheFileHolds) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"sz.ini"_qs);
  OemSettings typed = kReseller;
  typed.gongsi_quancheng = u"  北辰\n热力 "_qs;  // a pasted line break and blanks
  Session s;
  ASSERT_TRUE(saveOemSettings(path, typed, s));
  Session restarted;
  loadBrandingSettings(path, restarted);
  EXPECT_EQ(s.gongsi_quancheng, restarted.gongsi_quancheng);
  EXPECT_EQ(s.gongsi_quancheng, u"北辰 热力"_qs);
}

TEST(OemSettings, AFileThatCannotBeWrittenIsRefusedAndTheSessionStays) {
  QTemporaryDir dir;
  // Tests may run as root, for whom file modes refuse nothing: a folder in the
  // place of the file cannot be read, a missing folder cannot be written.
  const QString folderInstead = dir.filePath(u"sz.ini"_qs);
  ASSERT_TRUE(QDir().mkdir(folderInstead));
  const QString missingFolder = dir.filePath(u"gone/sz.ini"_qs);
  for (const QString& path : {folderInstead, missingFolder}) {
    SCOPED_TRACE(path.toStdString());
    Session s;
    s.chengxu_quancheng = u"原程序名"_qs;
    s.oem_wangzhan = u"www.old.cn"_qs;
    QString error;
    EXPECT_FALSE(saveOemSettings(path, kReseller, s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(s.chengxu_quancheng, u"原程序名"_qs);
    EXPECT_EQ(s.oem_wangzhan, u"www.old.cn"_qs);
    EXPECT_TRUE(s.gongsi_quancheng.isEmpty());
  }
  EXPECT_FALSE(QFile::exists(missingFolder));
}

}  // namespace
}  // namespace hc
