/*
 * Checks TFshujuku_shezhi, which writes connection settings to kf.ini in a workstation folder and
 * prepares the database. The parameterised test runs on each engine. On PostgreSQL it fills the
 * network fields, tests the connection with Button1, saves with Button2, then reads kf.ini and the
 * server back. On the other engine it expects the file database in the folder. The plain tests
 * cover an unreachable server and a kf.ini that lacks keys.
 */
#include "gui/core/database_setup_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/scrambler.h"
#include "engine/core/session.h"
#include "platform/db/database.h"
#include "platform/ini/ini_file.h"
#include "support/scripted_prompt.h"
#include "support/test_database.h"

namespace hc {
namespace {

const QString kResources = QStringLiteral(HEATCHARGE_TEST_RESOURCE_DIR);

class DatabaseSetupTest : public test::EngineTest {
 protected:
  void TearDown() override {
    // Resets the shared session before the engine fixture tears down, so later tests start from a
    // default one.
    session() = Session();
    EngineTest::TearDown();
  }
  test::ScriptedPrompt prompt_;
};

TEST_P(DatabaseSetupTest, SavingWritesKfIniAndCreatesTheSchemaOfAnEmptyDatabase) {
  const QString folder = testDatabase().folder() + u"/工作站"_qs;
  TFshujuku_shezhi dialog{DataFolder(folder), kResources};
  const ConnectionSettings& c = testDatabase().settings();
  if (engine() == DbEngine::PostgreSQL) {
    dialog.ComboBox1->setCurrentText(u"网络版"_qs);
    dialog.Edit1->setText(c.host);
    dialog.Edit2->setText(c.user);
    // The semicolon checks that the password comes back unchanged through jiami in kf.ini.
    dialog.Edit3->setText(u"机密;pw"_qs);
    dialog.Edit4->setText(c.database);
    dialog.Button1->click();
    EXPECT_EQ(prompt_.lastText(), u"连接成功"_qs);
  } else {
    EXPECT_FALSE(dialog.Edit1->isEnabled());
  }
  dialog.Button2->click();
  EXPECT_TRUE(prompt_.lastText().contains(u"已在"_qs)) << prompt_.lastText().toStdString();

  IniFile kf(folder + u"/kf.ini"_qs);
  ASSERT_TRUE(kf.load());
  if (engine() == DbEngine::PostgreSQL) {
    EXPECT_EQ(kf.value(u"运行模式"_qs, u"值"_qs), u"网络版"_qs);
    // kf.ini holds the password only as jiami's output, so the expectation scrambles the plain
    // text the same way.
    EXPECT_EQ(kf.value(u"密码"_qs, u"值"_qs), jiami(u"机密;pw"_qs));
    auto db = testDatabase().connect();
    EXPECT_TRUE(db->tableExists(u"客户资料"_qs));
  } else {
    EXPECT_TRUE(QFile::exists(folder + u"/gn.db"_qs));
  }
  // Saving again finds the schema there and creates nothing.
  TFshujuku_shezhi again{DataFolder(folder), kResources};
  // The password is typed again before saving; the other engine needs nothing.
  if (engine() == DbEngine::PostgreSQL) again.Edit3->setText(u"机密;pw"_qs);
  again.Button2->click();
  EXPECT_TRUE(prompt_.lastText().contains(u"已可使用"_qs)) << prompt_.lastText().toStdString();
}

TEST(DatabaseSetup, AnUnreachableServerWritesNothing) {
  test::ScriptedPrompt prompt_;
  QTemporaryDir dir;
  const QString folder = dir.filePath(u"工作站"_qs);
  TFshujuku_shezhi dialog{DataFolder(folder), kResources};
  dialog.ComboBox1->setCurrentText(u"网络版"_qs);
  // A host path inside a folder that does not exist, so connecting fails and the save must stop
  // before writing.
  dialog.Edit1->setText(folder + u"/没有服务器"_qs);
  dialog.Edit4->setText(u"x"_qs);
  dialog.Button2->click();
  EXPECT_TRUE(prompt_.lastText().startsWith(u"设置失败："_qs));
  EXPECT_FALSE(QFile::exists(folder + u"/kf.ini"_qs));
}

TEST(DatabaseSetup, KeysMissingFromKfIniShowAsEmptyFieldsAndTheServerHintFits) {
  QTemporaryDir dir;
  IniFile kf(dir.filePath(u"kf.ini"_qs));
  ASSERT_TRUE(kf.load());
  kf.setValue(u"运行模式"_qs, u"值"_qs, u"网络版"_qs);
  ASSERT_TRUE(kf.save());

  TFshujuku_shezhi dialog{DataFolder(dir.path()), kResources};
  dialog.show();
  EXPECT_EQ(dialog.ComboBox1->currentText(), u"网络版"_qs);
  // Only the mode key was written, so each field must come up empty rather than carry a default.
  for (QLineEdit* e : {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4})
    EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString() << ": " << e->text().toStdString();
  const int hint = dialog.Edit1->fontMetrics().horizontalAdvance(dialog.Edit1->placeholderText());
  // The placeholder's text width must fit within the box's contents.
  EXPECT_GE(dialog.Edit1->contentsRect().width(), hint);
}

HC_ON_BOTH_ENGINES(DatabaseSetupTest);

}  // namespace
}  // namespace hc
