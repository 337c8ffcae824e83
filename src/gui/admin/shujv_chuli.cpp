/*
 * Gates the data verification behind the maintenance password. 确定 checks the typed text with
 * verifyMaintenancePassword and clears the field either way. A wrong password gets a warning and
 * focus returns for a retry. A right one opens the data verification and then accepts this dialog.
 * Label2 and Button3 are created blank here.
 */
#include "gui/admin/shujv_chuli.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/admin/maintenance_password.h"
#include "gui/admin/weihu_mima.h"
#include "gui/verification/shujv_yanzheng.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFshujv_chuli::TFshujv_chuli(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshujv_chuli"_qs);
  setWindowTitle(u"请输入数据处理密码"_qs);

  Label1 = named(new QLabel(u"密码"_qs, this), "Label1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit1->setEchoMode(QLineEdit::Password);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"退出"_qs, this), "Button2");

  Label2 = named(new QLabel(this), "Label2");
  Button3 = named(new QPushButton(this), "Button3");

  auto* fields = new QFormLayout;
  fields->addRow(Label1, Edit1);
  fields->addRow(Label2);
  layOutFormDialog(this, fields, {Button3, Button1, Button2});
  // Label2's text and Button3's action are set up by this call.
  offerMaintenancePasswordChange(this, db_, Label2, Button3);

  connect(Button1, &QPushButton::clicked, this, &TFshujv_chuli::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshujv_chuli::Button2Click);
}

void TFshujv_chuli::Button1Click() {
  bool accepted = false;
  // A thrown error is shown, the typed password is kept and the dialog stays open.
  if (!showErrors(this, [&] { accepted = verifyMaintenancePassword(db_, Edit1->text()); })) return;
  // A wrong password is said and not left in the field for another try.
  Edit1->clear();
  if (!accepted) {
    Prompt::current().warning(this, u"数据处理密码错误，请重新输入！"_qs);
    Edit1->setFocus();
    return;
  }
  // The verification is opened from here, and this dialog is accepted only after the call returns.
  showDataVerification(this, db_);
  accept();
}

void TFshujv_chuli::Button2Click() { reject(); }

}  // namespace hc
