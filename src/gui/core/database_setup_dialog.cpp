/*
 * Database-setup dialog covering run mode, server, login, password and database name. The fields
 * are read from kf.ini on opening and written back on save. The constructor builds the form, fills
 * it from readKfIni and wires the slots. ComboBox1Change enables the fields and the test button
 * only in network mode. settings() gathers the form into a KfSettings. Button1Click passes it to
 * testConnection and Button2Click to applySetup; both first require a server and a database name
 * when in network mode.
 */
#include "gui/core/database_setup_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/data_module.h"
#include "engine/core/database_setup.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Creates a line edit owned by parent with the given object name, so it can be found with
// findChild.
QLineEdit* edit(QWidget* parent, const char* name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// kf.ini reads a missing key as the text "default"; the clerk sees an empty field.
QString typedValue(const QString& read) { return read == u"default"_qs ? QString() : read; }

}  // namespace

TFshujuku_shezhi::TFshujuku_shezhi(DataFolder folder, QString resources, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), resources_(std::move(resources)) {
  setObjectName(u"TFshujuku_shezhi"_qs);
  setWindowTitle(u"数据库设置"_qs);
  ComboBox1 = named(new QComboBox(this), "ComboBox1");
  ComboBox1->addItems({u"单机版"_qs, u"网络版"_qs});
  Edit1 = edit(this, "Edit1");
  Edit1->setPlaceholderText(u"主机名、主机名:端口 或 套接字文件夹"_qs);
  // Wide enough that the whole hint shows, frame and text margins included.
  Edit1->setMinimumWidth(Edit1->fontMetrics().horizontalAdvance(Edit1->placeholderText()) +
                         4 * Edit1->fontMetrics().averageCharWidth());
  Edit2 = edit(this, "Edit2");
  Edit3 = edit(this, "Edit3");
  Edit3->setEchoMode(QLineEdit::Password);
  Edit4 = edit(this, "Edit4");
  Button1 = button(this, "Button1", u"测试连接"_qs);
  Button2 = button(this, "Button2", u"保存"_qs);
  Button3 = button(this, "Button3", u"关闭"_qs);

  auto* form = new QFormLayout;
  form->addRow(u"运行模式"_qs, ComboBox1);
  form->addRow(u"服务器"_qs, Edit1);
  form->addRow(u"用户名"_qs, Edit2);
  form->addRow(u"密码"_qs, Edit3);
  form->addRow(u"数据库名"_qs, Edit4);
  // The data folder is only shown, not editable; the label is not a member, so its object name is
  // set here by hand.
  auto* folderLabel = new QLabel(u"数据文件夹：%1"_qs.arg(folder_.path()), this);
  folderLabel->setObjectName(u"Label1"_qs);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  buttons->addWidget(Button3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(folderLabel);
  layout->addLayout(buttons);

  // Show what kf.ini holds now; the password is never shown back.
  const KfReadResult current = readKfIni(folder_.kfIni());
  // When isNetwork() is false the box shows 单机版, whatever other text the file holds for the run
  // mode.
  ComboBox1->setCurrentText(current.settings.isNetwork() ? u"网络版"_qs : u"单机版"_qs);
  Edit1->setText(typedValue(current.settings.server));
  Edit2->setText(typedValue(current.settings.user));
  Edit4->setText(typedValue(current.settings.database));

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFshujuku_shezhi::ComboBox1Change);
  connect(Button1, &QPushButton::clicked, this, &TFshujuku_shezhi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshujuku_shezhi::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
  // Called once by hand so the enabled state matches the loaded mode: setCurrentText ran before
  // the connection was made, so its signal reached no slot.
  ComboBox1Change();
}

// In stand-alone mode only runMode is set and the other fields keep KfSettings' defaults, so
// anything left in the disabled fields is dropped. The password is not trimmed, so leading or
// trailing spaces in it count.
KfSettings TFshujuku_shezhi::settings() const {
  KfSettings s;
  s.runMode = ComboBox1->currentText();
  if (s.isNetwork()) {
    s.server = Edit1->text().trimmed();
    s.user = Edit2->text().trimmed();
    s.password = Edit3->text();
    s.database = Edit4->text().trimmed();
  }
  return s;
}

void TFshujuku_shezhi::ComboBox1Change() {
  const bool network = ComboBox1->currentText() == u"网络版"_qs;
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->setEnabled(network);
  Button1->setEnabled(network);
}

void TFshujuku_shezhi::Button1Click() {
  const KfSettings s = settings();
  // Only server and database name are required here; an empty user name or password goes on to the
  // test.
  if (s.isNetwork() && (s.server.isEmpty() || s.database.isEmpty())) {
    Prompt::current().warning(this, u"请填写服务器和数据库名"_qs);
    return;
  }
  // The success box appears only when testConnection returned without throwing.
  if (showErrors(this, [&] { testConnection(s, folder_); }, u"连接失败："_qs))
    Prompt::current().information(this, u"连接成功"_qs);
}

void TFshujuku_shezhi::Button2Click() {
  const KfSettings s = settings();
  if (s.isNetwork() && (s.server.isEmpty() || s.database.isEmpty())) {
    Prompt::current().warning(this, u"请填写服务器和数据库名"_qs);
    return;
  }
  SetupOutcome outcome;
  const bool ok = showErrors(this, [&] {
    try {
      outcome = applySetup(s, folder_, resources_);
    } catch (const StartupError& e) {
      throw std::runtime_error(e.message().toStdString());
    }
  }, u"设置失败："_qs);
  if (!ok) return;
  // createdSchema picks the message: tables built in a database that was empty, or an existing
  // database ready for use. Either way the dialog then closes with accept.
  Prompt::current().information(
      this, outcome.createdSchema ? u"设置已保存，已在 %1 中建立全部数据表。"_qs.arg(outcome.database)
                                  : u"设置已保存，数据库 %1 已可使用。"_qs.arg(outcome.database));
  accept();
}

}  // namespace hc
