/*
 * Edits the reseller's branding. The six fields start from the current session through
 * oemSettingsOf. 设置 packs the typed texts into an OemSettings and hands it with the ini path and
 * the session to saveBranding. A thrown error or a false result keeps the dialog open, the latter
 * with the error text saveBranding filled in. The dialog is accepted only after a successful save.
 */
#include "gui/admin/oem.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/admin/oem_branding.h"
#include "engine/core/oem_settings.h"
#include "engine/core/session.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFoem::TFoem(Database& db, QString szIniPath, QWidget* parent)
    : QDialog(parent), db_(db), szIniPath_(std::move(szIniPath)) {
  setObjectName(u"TFoem"_qs);
  setWindowTitle(u"OEM信息设置"_qs);

  Label7 = named(new QLabel(u"当代理商向客户演示软件时，可以自行修改软件信息"_qs, this), "Label7");
  Label8 = named(new QLabel(u"公司信息和联系电话，网站信息，QQ和EMAIL"_qs, this), "Label8");
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit3 = named(new QLineEdit(this), "Edit3");
  Edit4 = named(new QLineEdit(this), "Edit4");
  Edit5 = named(new QLineEdit(this), "Edit5");
  Edit6 = named(new QLineEdit(this), "Edit6");
  for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->setMinimumWidth(320);
  Button1 = named(new QPushButton(u"设置"_qs, this), "Button1");
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* fields = new QFormLayout;
  fields->addRow(Label7);
  fields->addRow(Label8);
  fields->addRow(u"程序全称"_qs, Edit1);
  fields->addRow(u"公司全称"_qs, Edit2);
  fields->addRow(u"联系电话"_qs, Edit3);
  fields->addRow(u"联系QQ"_qs, Edit4);
  fields->addRow(u"EMAIL："_qs, Edit5);
  fields->addRow(u"网站："_qs, Edit6);
  layOutFormDialog(this, fields, {Button1, Button2});
  // The dialog takes its layout's size and cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  connect(Button1, &QPushButton::clicked, this, &TFoem::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFoem::Button2Click);

  const OemSettings now = oemSettingsOf(session());
  Edit1->setText(now.chengxu_quancheng);
  Edit2->setText(now.gongsi_quancheng);
  Edit3->setText(now.oem_dianhua);
  Edit4->setText(now.oem_qq);
  Edit5->setText(now.oem_email);
  Edit6->setText(now.oem_wangzhan);
}

void TFoem::Button1Click() {
  // The aggregate's order must match OemSettings' members: program name, firm name, phone, QQ,
  // e-mail, site. This is the same order the constructor fills the edits in, so a swap here saves
  // a text into the wrong field.
  const OemSettings typed{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text(), Edit6->text()};
  QString error;
  bool saved = false;
  // A thrown error is shown and the typed texts stay for another try.
  if (!showErrors(this, [&] { saved = saveBranding(db_, szIniPath_, typed, session(), &error); })) return;
  // On false, saveBranding has put the reason in error.
  if (!saved) {
    Prompt::current().error(this, u"OEM信息保存失败："_qs + error);
    return;
  }
  accept();
}

void TFoem::Button2Click() { reject(); }

}  // namespace hc
