/*
 * Backs up and restores the standalone database from a small tool window. Button1Click suggests a
 * dated file name in the data folder and passes the chosen name through standaloneBackupName to
 * backupData. Button2Click asks for a file, confirms, and calls restoreStandaloneDatabase on the
 * whole DataModule. Both run under a busy note and report the result's message, and only a
 * successful restore emits databaseRestored.
 */
#include "gui/admin/shujv_guanli.h"

#include <QDate>
#include <QDir>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/admin/data_backup.h"
#include "engine/admin/standalone_backup.h"
#include "engine/admin/standalone_restore.h"
#include "engine/core/data_module.h"
#include "engine/core/session.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"

namespace hc {
namespace {

// Used by both the save and the open file dialogs, with backup files as the first entry.
const QString kFilter = u"数据备份文件 (*.db);;所有文件 (*)"_qs;

}  // namespace

Tshujv_guanli::Tshujv_guanli(DataModule& dm, QWidget* parent) : QDialog(parent), dm_(dm) {
  setObjectName(u"Tshujv_guanli"_qs);
  setWindowTitle(u"数据管理"_qs);
  setWindowFlag(Qt::Tool);

  Memo1 = named(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(u"该操作是将数据库进行备份和恢复\n执行前一定要确认，以避免造成不必要的损失"_qs);
  // Four line spacings high, enough for the two-line notice without scrolling.
  Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 4);
  Button1 = named(new QPushButton(u"备份"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"恢复"_qs, this), "Button2");
  Button3 = named(new QPushButton(u"退出"_qs, this), "Button3");

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Memo1);
  layout->addLayout(buttons);
  // Asks for 380 pixels of width; the height is whatever the layout's size hint needs.
  fitToScreen(this, {380, sizeHint().height()});

  connect(Button1, &QPushButton::clicked, this, &Tshujv_guanli::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tshujv_guanli::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &Tshujv_guanli::Button3Click);
}

void Tshujv_guanli::Button1Click() {
  // The suggestion sits in dm_'s folder and carries today's date as yyyyMMdd, so backups made on
  // different days get different names.
  const QString suggested = QDir(dm_.folder().path())
                                .filePath(u"gn-备份-%1.db"_qs.arg(QDate::currentDate().toString(u"yyyyMMdd"_qs)));
  const QString typed = Prompt::current().saveFile(this, u"选择备份路径和文件名"_qs, suggested, kFilter);
  // An empty name means the file dialog was cancelled, so nothing is written.
  if (typed.isEmpty()) return;
  BackupResult result;
  {
    BusyNote busy(this, u"正在备份数据，请稍候……"_qs);
    result = backupData(dm_.main(), standaloneBackupName(typed), session());
  }
  if (result.ok)
    Prompt::current().information(this, result.message);
  else
    Prompt::current().error(this, result.message);
}

void Tshujv_guanli::Button2Click() {
  const QString file = Prompt::current().openFile(this, u"选择备份文件"_qs, kFilter);
  if (file.isEmpty()) return;
  // Declining is reported, so the user knows the current data was not replaced.
  if (!Prompt::current().confirm(this, u"恢复将用所选备份替换当前的全部数据，当前数据中备份之后的变动都将丢失。"
                                       u"确实要恢复吗？"_qs)) {
    Prompt::current().information(this, u"已取消恢复，仍在使用原数据。"_qs);
    return;
  }
  RestoreResult result;
  {
    BusyNote busy(this, u"正在恢复数据，请稍候……"_qs);
    result = restoreStandaloneDatabase(dm_, file);
  }
  if (!result.ok) {
    Prompt::current().error(this, result.message);
    return;
  }
  // Emitted only after a successful restore, and before the success message.
  Q_EMIT databaseRestored();
  Prompt::current().information(this, result.message);
}

void Tshujv_guanli::Button3Click() { reject(); }

}  // namespace hc
