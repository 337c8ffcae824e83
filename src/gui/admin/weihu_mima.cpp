/*
 * Lets an administrator replace the maintenance password, and lets the gate dialogs warn while it
 * is still the default. TFweihu_mima passes the session's user name and its three fields to
 * changeMaintenancePassword and closes only on success. offerMaintenancePasswordChange fills in a
 * gate's notice and button. showNotice shows or hides both by asking maintenancePasswordIsDefault,
 * once at setup and again each time the change window closes.
 */
#include "gui/admin/weihu_mima.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/admin/maintenance_password.h"
#include "engine/core/session.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

QLineEdit* passwordEdit(QWidget* parent, const char* name) {
  auto* edit = named(new QLineEdit(parent), name);
  edit->setEchoMode(QLineEdit::Password);
  return edit;
}

void showNotice(Database& db, QLabel* notice, QPushButton* change) {
  bool isDefault = false;
  // If the query raises an error, isDefault stays false, so the notice and the button are hidden.
  showErrors(notice, [&] { isDefault = maintenancePasswordIsDefault(db); });
  notice->setVisible(isDefault);
  change->setVisible(isDefault);
}

}  // namespace

TFweihu_mima::TFweihu_mima(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFweihu_mima"_qs);
  setWindowTitle(u"修改维护密码"_qs);
  Edit1 = passwordEdit(this, "Edit1");
  Edit2 = passwordEdit(this, "Edit2");
  Edit3 = passwordEdit(this, "Edit3");
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  // As the dialog's default button, it confirms when Enter is pressed in any field.
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");
  auto* fields = new QFormLayout;
  fields->addRow(u"原密码"_qs, Edit1);
  fields->addRow(u"新密码"_qs, Edit2);
  fields->addRow(u"确认新密码"_qs, Edit3);
  layOutFormDialog(this, fields, {Button1, Button2});
  connect(Button1, &QPushButton::clicked, this, &TFweihu_mima::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFweihu_mima::Button1Click() {
  QString refusal;
  if (!showErrors(this, [&] {
        refusal = changeMaintenancePassword(db_, session().yonghuming, Edit1->text(), Edit2->text(), Edit3->text());
      }))
    return;
  // A refusal keeps the dialog open with the typed fields left as they were.
  if (!refusal.isEmpty()) {
    Prompt::current().information(this, refusal);
    return;
  }
  for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
  Prompt::current().information(this, u"维护密码已修改！"_qs);
  accept();
}

void offerMaintenancePasswordChange(QWidget* gate, Database& db, QLabel* notice, QPushButton* change) {
  notice->setText(u"维护密码仍是程序的默认密码，读过说明书的人都能打开本窗口，请管理员修改！"_qs);
  notice->setWordWrap(true);
  change->setText(u"修改维护密码"_qs);
  // The gate is the connection's context, so the handler lives only as long as the gate. After the
  // modal window closes, the notice is checked again: it hides once the password has changed and
  // stays after a cancel.
  QObject::connect(change, &QPushButton::clicked, gate, [gate, &db, notice, change] {
    TFweihu_mima window(db, gate);
    window.exec();
    showNotice(db, notice, change);
  });
  showNotice(db, notice, change);
}

}  // namespace hc
