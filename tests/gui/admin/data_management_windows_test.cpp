/*
 * Tests the 数据管理 backup and restore window and the 数据初始化 window, as opened from TFmain's menu, on
 * a database filled by fillSmallCompany. Backup and restore run only off PostgreSQL. On PostgreSQL
 * the test checks instead that restoreStandaloneDatabase refuses and leaves the data alone.
 * ScriptedPrompt is given file names and confirmation answers in advance through answerFile and
 * answerConfirm. The tests read its last text together with customer and year counts. After a
 * restore or an initialisation, the main window's caption, year combo box and tree must follow the
 * new data.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "engine/admin/standalone_restore.h"
#include "engine/core/session.h"
#include "gui/admin/shujv_chushihua.h"
#include "gui/admin/shujv_guanli.h"
#include "gui/mainwindow/main.h"
#include "platform/db/database.h"
#include "support/company_fixture.h"
#include "support/fixtures.h"
#include "support/modal_poll.h"
#include "support/scripted_prompt.h"

namespace hc::test {
namespace {

class DataManagementWindowsTest : public SchemaTest {
 protected:
  void SetUp() override {
    SchemaTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    fillSmallCompany(db());
    actAsAdministrator();
    session().dangqian_niandu = u"2026"_qs;
  }
  void TearDown() override {
    window_.reset();
    SchemaTest::TearDown();
  }
  TFmain& open() {
    window_ = std::make_unique<TFmain>(dataModule());
    window_->prepareAfterLogin(false);
    return *window_;
  }
  template <typename T>
  static T* child(QWidget& w, const char* name) {
    // A missing child is recorded as a failure that carries its name.
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  // Opens 数据管理 from a menu entry and clicks its enabled button.
  void runDataManagement(const QString& entry, const char* button) {
    EXPECT_TRUE(onModal<Tshujv_guanli>([&] { window_->item(entry)->trigger(); }, [&](Tshujv_guanli& w) {
      // Only the button matching the entry is enabled: N24 for backup and N25 for restore.
      EXPECT_EQ(w.Button1->isEnabled(), entry == u"N24"_qs);
      EXPECT_EQ(w.Button2->isEnabled(), entry == u"N25"_qs);
      EXPECT_TRUE(w.Memo1->isReadOnly());
      EXPECT_TRUE(w.Memo1->toPlainText().contains(u"执行前一定要确认，以避免造成不必要的损失"_qs));
      child<QPushButton>(w, button)->click();
    }));
  }
  // Counts 客户资料 rows on the main database, which shows whether a restore took effect.
  qint64 customerCount() { return dataModule().main().scalar(u"select count(*) from 客户资料"_qs).toLongLong(); }

  ScriptedPrompt prompt_;
  std::unique_ptr<TFmain> window_;
};

TEST_P(DataManagementWindowsTest, BackupAndRestoreThroughTheWindow) {
  if (engine() == DbEngine::PostgreSQL) {
    // Only a standalone file is restored here; a server catalogue is left alone.
    const qint64 before = customerCount();
    const RestoreResult r = restoreStandaloneDatabase(dataModule(), testDatabase().folder() + u"/x.db"_qs);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(customerCount(), before);
    return;
  }
  TFmain& w = open();
  const qint64 customers = customerCount();
  ASSERT_GT(customers, 0);

  const QString backup = testDatabase().folder() + u"/月底备份"_qs;
  prompt_.answerFile(backup);  // typed without the extension
  runDataManagement(u"N24"_qs, "Button1");
  EXPECT_EQ(prompt_.lastText(), u"数据文件备份成功！"_qs);
  // The .db extension is added to the name typed without it.
  ASSERT_TRUE(QFile::exists(backup + u".db"_qs));

  Database& main = dataModule().main();
  // After the backup, one customer is deleted and a new year 2027 is made current, so the restore
  // can be seen undoing each change.
  main.exec(u"delete from 客户资料 where 客户姓名='李四'"_qs);
  main.exec(u"update 当前收费年度 set 当前收费年度='2027'"_qs);
  main.exec(u"insert into 收费年度 (收费年度) values ('2027')"_qs);
  session().dangqian_niandu = u"2027"_qs;
  // The main window is told about the new year, so its caption and combo box show 2027 before the
  // restore.
  w.chargeYearChanged();

  // Cancelled at the confirmation: nothing replaced, and it says so.
  prompt_.answerFile(backup + u".db"_qs);
  prompt_.answerConfirm(false);
  runDataManagement(u"N25"_qs, "Button2");
  EXPECT_EQ(prompt_.lastText(), u"已取消恢复，仍在使用原数据。"_qs);
  EXPECT_EQ(customerCount(), customers - 1);

  prompt_.answerFile(backup + u".db"_qs);
  prompt_.answerConfirm(true);
  runDataManagement(u"N25"_qs, "Button2");
  EXPECT_EQ(prompt_.lastText(), u"数据文件恢复成功"_qs);
  EXPECT_EQ(customerCount(), customers);
  // The restored current year is loaded back into the session, and the main window drops 2027 from
  // its combo box.
  EXPECT_EQ(session().dangqian_niandu, u"2026"_qs);
  EXPECT_TRUE(w.windowTitle().contains(u"当前收费年度：2026"_qs)) << w.windowTitle().toStdString();
  EXPECT_EQ(w.ComboBox1->findText(u"2027"_qs), -1);
  EXPECT_EQ(w.ComboBox1->currentText(), u"2026"_qs);
  // The tree is filled again from the restored data.
  EXPECT_GT(w.TreeView1->topLevelItem(0)->childCount(), 0);

  // A file that is no backup is refused with the reason.
  const QString notes = testDatabase().folder() + u"/说明.txt"_qs;
  QFile text(notes);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // Four three-byte UTF-8 characters repeated 100 times give 1200 bytes of text, so the file is
  // neither empty nor a database.
  text.write(QByteArray("不是备份").repeated(100));
  text.close();
  prompt_.answerFile(notes);
  prompt_.answerConfirm(true);
  runDataManagement(u"N25"_qs, "Button2");
  EXPECT_TRUE(prompt_.lastText().startsWith(u"数据文件恢复失败，仍在使用原数据："_qs)) << prompt_.lastText().toStdString();
  EXPECT_EQ(customerCount(), customers);
}

TEST_P(DataManagementWindowsTest, InitialisationAsksThePasswordAndTheMainWindowFollows) {
  TFmain& w = open();
  const qint64 customers = customerCount();
  const auto years = [&] { return dataModule().main().scalar(u"select count(*) from 收费年度"_qs).toLongLong(); };
  ASSERT_GT(years(), 0);

  EXPECT_TRUE(onModal<Tfshujv_chushihua>([&] { w.item(u"N21"_qs)->trigger(); }, [&](Tfshujv_chushihua& d) {
    EXPECT_EQ(d.Edit1->echoMode(), QLineEdit::Password);
    // All three options start ticked.
    EXPECT_TRUE(d.CheckBox1->isChecked() && d.CheckBox2->isChecked() && d.CheckBox3->isChecked());
    // A wrong initialisation password is refused with its own message.
    d.Edit1->setText(u"123456"_qs);
    d.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"初始化密码错误！！"_qs);

    d.Edit1->setText(u"450618"_qs);
    // Only the third option stays ticked, and declining the confirmation must leave the years in
    // place.
    d.CheckBox1->setChecked(false);
    d.CheckBox2->setChecked(false);
    prompt_.answerConfirm(false);
    d.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"确实要进行数据初始化吗？如果进行的话，所有数据将恢复到原始状态"_qs);
    EXPECT_GT(years(), 0);

    prompt_.answerConfirm(true);
    d.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"数据初始化完毕,请关闭程序再打开程序！！"_qs);
    // A finished initialisation empties the password field.
    EXPECT_TRUE(d.Edit1->text().isEmpty());
  }));
  EXPECT_EQ(years(), 0);
  // With the first two options unticked, the years are gone but the customer count is unchanged.
  EXPECT_EQ(customerCount(), customers);
  EXPECT_TRUE(session().dangqian_niandu.isEmpty());
  EXPECT_TRUE(w.windowTitle().contains(u"您还没有设置当前收费年度"_qs)) << w.windowTitle().toStdString();
  EXPECT_EQ(w.ComboBox1->count(), 0);
  // Exactly one log row under this action, so the refused and cancelled attempts logged nothing
  // under it.
  EXPECT_EQ(dataModule().main().scalar(u"select count(*) from 运行日志 where 行为='数据初始化'"_qs).toInt(), 1);
}

HC_ON_BOTH_ENGINES(DataManagementWindowsTest);

}  // namespace
}  // namespace hc::test
