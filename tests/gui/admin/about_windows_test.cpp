/*
 * Tests the about window Tabout, the OEM editor TFoem and the video tutorial window
 * TFshipin_jiaocheng, both built directly and opened from TFmain's menu and tool buttons. Branding
 * comes from Session fields set by brand, while the maker's data is read from sz.ini in the test
 * database folder, written through setSz. BrowserDouble records each http or https URL handed to
 * QDesktopServices, and ScriptedPrompt captures the message boxes. The tests therefore check
 * labels, opened URLs and prompts without a real browser or message box. The main window lives in
 * window_ and is reset in TearDown before the schema fixture tears down.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "engine/core/program_version.h"
#include "engine/core/session.h"
#include "gui/admin/about.h"
#include "gui/admin/oem.h"
#include "gui/admin/shipin_jiaocheng.h"
#include "gui/mainwindow/main.h"
#include "gui/widgets/clickable_label.h"
#include "platform/ini/ini_file.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc {
namespace {

// Takes the place of the system's browser for http and https while it lives.
class BrowserDouble : public QObject {
  Q_OBJECT

 public:
  // Registering this object for both schemes routes QDesktopServices::openUrl for them to open
  // instead of the system handler.
  BrowserDouble() {
    for (const QString& scheme : {u"http"_qs, u"https"_qs}) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  // Unregistering hands both schemes back so that later tests are unaffected.
  ~BrowserDouble() override {
    for (const QString& scheme : {u"http"_qs, u"https"_qs}) QDesktopServices::unsetUrlHandler(scheme);
  }
  // Every URL as text, in the order it was opened.
  QStringList opened;

 public Q_SLOTS:
  // Must stay a slot, since setUrlHandler invokes it by the name "open".
  void open(const QUrl& url) { opened << url.toString(); }
};

class AboutWindowsTest : public test::SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    // A skipped or failed schema setup leaves no database to act on.
    if (IsSkipped() || HasFailure()) return;
    actAsAdministrator();
    // A fixed charge year lets the main window caption be compared exactly.
    session().dangqian_niandu = u"2026"_qs;
  }
  void TearDown() override {
    // Resetting window_ here destroys the main window before SchemaTest::TearDown runs.
    window_.reset();
    SchemaTest::TearDown();
  }

  DataFolder folder() { return DataFolder(testDatabase().folder()); }
  QString szIni() { return folder().szIni(); }
  // Each setting sits under the key 类型 of a section named after it, and a failed load or save
  // stops the test.
  void setSz(const QString& section, const QString& value) {
    IniFile ini(szIni());
    ASSERT_TRUE(ini.load());
    ini.setValue(section, u"类型"_qs, value);
    ASSERT_TRUE(ini.save());
  }
  // The short name also feeds the title label, and website may be empty or not a web address.
  void brand(const QString& website) {
    Session& s = session();
    s.gongsi_jiancheng = u"北辰"_qs;
    s.gongsi_quancheng = u"北辰热力有限公司"_qs;
    s.oem_dianhua = u"0471-1234567"_qs;
    s.oem_qq = u"10001"_qs;
    s.oem_email = u"kefu@beichen.cn"_qs;
    s.oem_wangzhan = website;
  }
  TFmain& openMain() {
    window_ = std::make_unique<TFmain>(dataModule());
    window_->prepareAfterLogin(false);
    return *window_;
  }

  test::ScriptedPrompt prompt_;
  // Members are destroyed in reverse order, so window_ goes before browser_ and prompt_, and both
  // are still there for anything the window does while closing.
  BrowserDouble browser_;
  std::unique_ptr<TFmain> window_;
};

TEST_P(AboutWindowsTest, ABrandedInstallationShowsItsOwnDataAndNoVisitButton) {
  brand(u"www.beichen.cn"_qs);
  setSz(u"厂商电话"_qs, u"maker phone"_qs);  // the maker's data stays out of a branded window
  Tabout about(folder());
  // The title joins the short name, the fixed product wording and the run mode.
  EXPECT_EQ(about.Label1->text(), u"北辰供暖收费管理系统"_qs + session().yunxing_moshi);
  EXPECT_EQ(about.Label2->text(), u"版本号："_qs + programVersion());
  EXPECT_EQ(about.Label8->text(), u"北辰热力有限公司"_qs);
  EXPECT_EQ(about.Label5->text(), u"电话：0471-1234567"_qs);
  EXPECT_EQ(about.Label4->text(), u"服务QQ：10001"_qs);
  EXPECT_EQ(about.Label3->text(), u"EMAIL：kefu@beichen.cn"_qs);
  EXPECT_EQ(about.Label7->text(), u"网站：www.beichen.cn"_qs);
  EXPECT_TRUE(about.Button1->isHidden());

  QTest::mouseClick(about.Label7, Qt::LeftButton);
  EXPECT_EQ(browser_.opened, QStringList{u"http://www.beichen.cn"_qs});
  EXPECT_TRUE(prompt_.messages().isEmpty());
}

TEST_P(AboutWindowsTest, AnUnbrandedInstallationShowsTheMakersConfiguredData) {
  session().oem_dianhua = u"reseller phone"_qs;  // not the maker's
  Tabout bare(folder());
  // Without branding, the visit button is shown.
  EXPECT_FALSE(bare.Button1->isHidden());
  EXPECT_EQ(bare.Label5->text(), u"电话："_qs);  // nothing invented when nothing is set
  EXPECT_TRUE(bare.Label7->text().isEmpty());
  bare.Button1->click();
  // With no maker website configured, the button opens nothing and the prompt names the missing
  // 厂商网站 setting.
  EXPECT_TRUE(browser_.opened.isEmpty());
  EXPECT_TRUE(prompt_.lastText().contains(u"厂商网站"_qs));

  setSz(u"厂商电话"_qs, u"400-000-0000"_qs);
  setSz(u"厂商网站"_qs, u"https://maker.example/heat"_qs);
  Tabout about(folder());
  // An unbranded window falls back to the fixed product title.
  EXPECT_EQ(about.Label1->text(), u"岚泰供暖收费管理系统"_qs + session().yunxing_moshi);
  EXPECT_EQ(about.Label5->text(), u"电话：400-000-0000"_qs);
  EXPECT_EQ(about.Label7->text(), u"网站：https://maker.example/heat"_qs);
  about.Button1->click();
  QTest::mouseClick(about.Label7, Qt::LeftButton);
  // The button and the label each open the configured address once, with its https scheme kept.
  EXPECT_EQ(browser_.opened,
            (QStringList{u"https://maker.example/heat"_qs, u"https://maker.example/heat"_qs}));
}

TEST_P(AboutWindowsTest, WebSitesThatAreNoWebPagesOpenNothing) {
  brand(QString());
  Tabout empty(folder());
  EXPECT_TRUE(empty.Label7->text().isEmpty());
  QTest::mouseClick(empty.Label7, Qt::LeftButton);
  EXPECT_TRUE(browser_.opened.isEmpty());
  EXPECT_TRUE(prompt_.messages().isEmpty());  // an empty label is no link

  // The prompt check is the real proof here: the double only hears http and https, so a file or
  // javascript URL that got through would go to the system rather than into opened.
  for (const QString& site : {u"file:///etc/passwd"_qs, u"javascript:alert(1)"_qs, u"/usr/bin/xterm"_qs}) {
    SCOPED_TRACE(site.toStdString());
    prompt_.clear();
    brand(site);
    Tabout about(folder());
    QTest::mouseClick(about.Label7, Qt::LeftButton);
    EXPECT_EQ(prompt_.texts(), QStringList{u"网址无效"_qs});
  }
  EXPECT_TRUE(browser_.opened.isEmpty());
}

TEST_P(AboutWindowsTest, OemChangesShowAtOnceInTheCaptionAndInANewAboutWindow) {
  brand(u"www.beichen.cn"_qs);
  session().chengxu_quancheng = u"北辰收费系统"_qs;
  TFmain& w = openMain();

  // Cancel keeps everything.
  ASSERT_TRUE(test::onModal<TFoem>([&] { w.toolButton(u"SpeedButton6"_qs)->click(); }, [](TFoem& oem) {
    EXPECT_EQ(oem.Edit1->text(), u"北辰收费系统"_qs);
    EXPECT_EQ(oem.Edit6->text(), u"www.beichen.cn"_qs);
    oem.Edit1->setText(u"不保存"_qs);
    oem.Button2->click();
  }));
  EXPECT_EQ(session().chengxu_quancheng, u"北辰收费系统"_qs);
  // Cancelling writes no sz.ini at all.
  EXPECT_FALSE(QFile::exists(szIni()));

  ASSERT_TRUE(test::onModal<TFoem>([&] { w.toolButton(u"SpeedButton6"_qs)->click(); }, [](TFoem& oem) {
    oem.Edit1->setText(u"南山供热收费平台"_qs);
    oem.Edit2->setText(u"南山热力集团"_qs);
    oem.Edit3->setText(u"0472-7654321"_qs);
    oem.Edit4->setText(u"20002"_qs);
    oem.Edit5->setText(u"help@nanshan.cn"_qs);
    oem.Edit6->setText(u"https://nanshan.cn"_qs);
    oem.Button1->click();
    EXPECT_FALSE(oem.isVisible());
  }));
  // Caption: program full name, then ---当前收费年度：, the year, ----, and the version.
  EXPECT_EQ(w.windowTitle(), u"南山供热收费平台---当前收费年度：2026----"_qs + programVersion());
  IniFile ini(szIni());
  ASSERT_TRUE(ini.load());
  EXPECT_EQ(ini.value(u"公司全称"_qs, u"类型"_qs), u"南山热力集团"_qs);

  // A new about window reads the session that the OEM save just updated.
  ASSERT_TRUE(test::onModal<Tabout>([&] { w.item(u"N22"_qs)->trigger(); }, [&](Tabout& about) {
    EXPECT_EQ(about.Label8->text(), u"南山热力集团"_qs);
    EXPECT_EQ(about.Label5->text(), u"电话：0472-7654321"_qs);
    EXPECT_EQ(about.Label4->text(), u"服务QQ：20002"_qs);
    EXPECT_EQ(about.Label3->text(), u"EMAIL：help@nanshan.cn"_qs);
    EXPECT_EQ(about.Label7->text(), u"网站：https://nanshan.cn"_qs);
    about.BitBtn1->click();
    EXPECT_FALSE(about.isVisible());
  }));
}

TEST_P(AboutWindowsTest, AnOemSaveThatFailsSaysSoAndChangesNothing) {
  session().chengxu_quancheng = u"北辰收费系统"_qs;
  TFmain& w = openMain();
  const QString caption = w.windowTitle();
  // A directory at the ini path makes the save fail.
  ASSERT_TRUE(QDir().mkdir(szIni()));  // a folder where the file should be
  ASSERT_TRUE(test::onModal<TFoem>([&] { w.toolButton(u"SpeedButton6"_qs)->click(); }, [&](TFoem& oem) {
    oem.Edit1->setText(u"南山供热收费平台"_qs);
    oem.Button1->click();
    EXPECT_TRUE(oem.isVisible());  // the typed values are not lost
    ASSERT_EQ(prompt_.messages().size(), 1);
    EXPECT_EQ(prompt_.messages()[0].kind, test::ScriptedPrompt::Kind::Error);
    EXPECT_TRUE(prompt_.lastText().startsWith(u"OEM信息保存失败："_qs));
  }));
  // A failed save keeps both the session and the caption as they were.
  EXPECT_EQ(session().chengxu_quancheng, u"北辰收费系统"_qs);
  EXPECT_EQ(w.windowTitle(), caption);
}

TEST_P(AboutWindowsTest, TutorialOpensItsAddressesAndCopiesTheDownloadAddress) {
  TFmain& w = openMain();
  ASSERT_TRUE(test::onModal<TFshipin_jiaocheng>([&] { w.item(u"N43"_qs)->trigger(); }, [&](TFshipin_jiaocheng& t) {
    EXPECT_TRUE(t.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(t.windowTitle().contains(u"互联网"_qs));
    // Nothing set: each control says which address is missing and opens nothing.
    t.TreeView1Click(t.TreeView1->topLevelItem(0));
    t.Button1->click();
    t.Button2->click();
    // Three actions give three prompts; only the first two are checked by the setting they name.
    EXPECT_EQ(prompt_.texts().size(), 3);
    EXPECT_TRUE(prompt_.texts()[0].contains(u"视频教程网址"_qs));
    EXPECT_TRUE(prompt_.texts()[1].contains(u"视频下载网址"_qs));
    EXPECT_TRUE(t.Memo1->toPlainText().isEmpty());
  }));
  EXPECT_TRUE(browser_.opened.isEmpty());

  setSz(u"视频教程网址"_qs, u"https://video.example/play?id=9"_qs);
  setSz(u"视频下载网址"_qs, u"http://dl.example/gnsp.rar"_qs);
  prompt_.clear();
  QApplication::clipboard()->clear();
  // Built directly on the ini path, so it reads the two addresses just written.
  TFshipin_jiaocheng t(szIni());
  QTreeWidgetItem* basics = t.TreeView1->topLevelItem(0);
  ASSERT_EQ(basics->text(0), u"基本操作"_qs);
  t.show();
  // A real mouse click on the item's rectangle goes through the tree widget itself, unlike the
  // direct TreeView1Click call above.
  QTest::mouseClick(t.TreeView1->viewport(), Qt::LeftButton, {}, t.TreeView1->visualItemRect(basics).center());
  t.Button1->click();
  t.Button2->click();
  EXPECT_EQ(browser_.opened,
            (QStringList{u"https://video.example/play?id=9"_qs, u"http://dl.example/gnsp.rar"_qs}));
  EXPECT_EQ(t.Memo1->toPlainText(), u"http://dl.example/gnsp.rar"_qs);
  // The download button puts the address in Memo1, selects it and copies it to the clipboard, and
  // opens it as well.
  EXPECT_EQ(t.Memo1->textCursor().selectedText(), u"http://dl.example/gnsp.rar"_qs);
  EXPECT_EQ(QApplication::clipboard()->text(), u"http://dl.example/gnsp.rar"_qs);
  EXPECT_TRUE(prompt_.messages().isEmpty());
}

HC_ON_BOTH_ENGINES(AboutWindowsTest);

}  // namespace
}  // namespace hc

#include "about_windows_test.moc"
