#include "engine/admin/help_addresses.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace hc {
namespace {

TEST(HelpAddresses, ReadFromSzIniAndEmptyWhenNotSet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"sz.ini"_qs);
  // A missing file yields empty fields rather than an error.
  EXPECT_TRUE(loadHelpAddresses(path).makerWebsite.isEmpty());  // no file at all

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Each value sits under key 类型 in its own section. There is no section for the phone.
  f.write("[厂商网站]\n类型=https://maker.example/\n[视频教程网址]\n类型=default\n"
          "[视频下载网址]\n类型=http://dl.example/videos.zip\n[厂商qq]\n类型=123\n");
  f.close();
  const HelpAddresses a = loadHelpAddresses(path);
  EXPECT_EQ(a.makerWebsite, u"https://maker.example/"_qs);
  EXPECT_EQ(a.tutorialDownload, u"http://dl.example/videos.zip"_qs);
  EXPECT_EQ(a.makerQq, u"123"_qs);
  EXPECT_TRUE(a.tutorialPage.isEmpty());  // "default" means not set
  EXPECT_TRUE(a.makerPhone.isEmpty());
}

TEST(HelpAddresses, OnlyWebPagesAreOpened) {
  struct Case {
    const char16_t* address;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {u"http://www.example.cn/a?b=1", "http://www.example.cn/a?b=1"},
      {u"HTTPS://Example.cn", "https://example.cn"},
      {u"  www.example.cn  ", "http://www.example.cn"},
      {u"www.example.cn:8080/x", "http://www.example.cn:8080/x"},
      {u"192.168.1.5/help", "http://192.168.1.5/help"},
      {u"", nullptr},
      {u"file:///etc/passwd", nullptr},
      {u"file:/home/a/run.sh", nullptr},
      {u"javascript:alert(1)", nullptr},
      {u"ftp://example.cn/x", nullptr},
      {u"mailto:a@b.cn", nullptr},
      {u"C:\\Windows\\notepad.exe", nullptr},
      {u"smb://server/share", nullptr},
      {u"http://", nullptr},
      {u"http:///path-only", nullptr},
  };
  for (const Case& c : cases) {
    const QString address = QString::fromUtf16(c.address);
    SCOPED_TRACE(address.toStdString());
    const QUrl url = webPageUrl(address);
    if (c.expected)
      EXPECT_EQ(url.toString().toStdString(), c.expected);
    else
      EXPECT_FALSE(url.isValid()) << url.toString().toStdString();
  }
}

}  // namespace
}  // namespace hc
