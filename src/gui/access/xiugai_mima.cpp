/*
 * Runs the password change for the logged-in operator. All three fields are cleared and focus goes
 * to the old password each time the dialog is shown. 确定 passes the session's user name and the
 * old, new and repeated passwords to changePassword. A non-empty text from it is a refusal, shown
 * as a warning with the dialog left open. An empty text means success and the dialog is accepted.
 */
#include "gui/access/xiugai_mima.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/access/operators.h"
#include "engine/core/session.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

Txiugai_mima::Txiugai_mima(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"Txiugai_mima"_qs);
  setWindowTitle(u"修改密码"_qs);

  Label1 = named(new QLabel(u"原始密码"_qs, this), "Label1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  Label2 = named(new QLabel(u"新密码"_qs, this), "Label2");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Label3 = named(new QLabel(u"密码验证"_qs, this), "Label3");
  Edit3 = named(new QLineEdit(this), "Edit3");
  for (QLineEdit* edit : {Edit1, Edit2, Edit3}) edit->setEchoMode(QLineEdit::Password);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* fields = new QFormLayout;
  fields->addRow(Label1, Edit1);
  fields->addRow(Label2, Edit2);
  fields->addRow(Label3, Edit3);
  layOutFormDialog(this, fields, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &Txiugai_mima::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Txiugai_mima::Button2Click);
}

void Txiugai_mima::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Clearing on every show keeps an earlier attempt's passwords out of a reopened dialog.
  for (QLineEdit* edit : {Edit1, Edit2, Edit3}) edit->clear();
  Edit1->setFocus();
}

void Txiugai_mima::Button1Click() {
  QString refusal;
  // A thrown error is shown, and the dialog stays open with its fields as typed.
  if (!showErrors(this, [&] {
        refusal = changePassword(db_, session().yonghuming, Edit1->text(), Edit2->text(), Edit3->text());
      }))
    return;
  // On a refusal the fields are kept, so the operator can correct just the wrong one.
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  Prompt::current().information(this, u"密码修改成功！！"_qs);
  accept();
}

void Txiugai_mima::Button2Click() { reject(); }

}  // namespace hc
