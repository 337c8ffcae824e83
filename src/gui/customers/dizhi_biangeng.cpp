/*
 * Lets the clerk pick a customer's current contact address, type a new one and commit the move
 * through changeCustomerAddress. The old address comes either from setAddresses or from the
 * customer list, which the 选择 button opens in its 地址变更 selection mode; Edit1 is read-only, so only
 * those two paths fill it. After a committed change Edit1 takes the trimmed new address, so a
 * second 确定 starts from where the customer now is. changed_ and addressChanged tell the caller to
 * refresh.
 */
#include "gui/customers/dizhi_biangeng.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "engine/customers/address_change.h"
#include "gui/customerlist/kehu_list.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"

namespace hc {

TFdizhi_biangeng::TFdizhi_biangeng(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFdizhi_biangeng"_qs);
  setWindowTitle(u"客户地址变更"_qs);
  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit1->setReadOnly(true);
  Edit2 = named(new QLineEdit(this), "Edit2");
  // Edit2 sits in the same grid column, so it gets this width as well.
  Edit1->setMinimumWidth(300);
  Button1 = named(new QPushButton(u"选择"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"确定"_qs, this), "Button2");
  Button3 = named(new QPushButton(u"取消"_qs, this), "Button3");

  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(u"原客户地址："_qs, this), 0, 0);
  fields->addWidget(Edit1, 0, 1);
  fields->addWidget(Button1, 0, 2);
  fields->addWidget(new QLabel(u"修改后地址："_qs, this), 1, 0);
  fields->addWidget(Edit2, 1, 1);
  layOutFormDialog(this, fields, {Button2, Button3});

  connect(Button1, &QPushButton::clicked, this, &TFdizhi_biangeng::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFdizhi_biangeng::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
}

void TFdizhi_biangeng::setAddresses(const QString& oldAddress, const QString& newAddress) {
  Edit1->setText(oldAddress);
  Edit2->setText(newAddress);
}

void TFdizhi_biangeng::Button1Click() {
  Tkehu_list list(db_, this);
  list.setSelectionMode(u"地址变更"_qs);
  // An accepted list with no chosen address leaves the previous old address in place.
  if (list.exec() == QDialog::Accepted && !list.chosenAddress().isEmpty()) Edit1->setText(list.chosenAddress());
}

void TFdizhi_biangeng::Button2Click() {
  // Only the old address is required here; an empty new address is passed on as it is.
  if (Edit1->text().isEmpty()) {
    Prompt::current().warning(this, u"请先选择要变更地址的客户"_qs);
    return;
  }
  const AddressChangeOutcome out = changeCustomerAddress(db_, Edit1->text(), Edit2->text(), session());
  if (out.kind == AddressChangeOutcome::Kind::Failed) {
    Prompt::current().error(this, out.message);
    return;
  }
  // An outcome that neither failed nor finished is shown as a warning with its own message, not as
  // an error.
  if (!out.done()) {
    Prompt::current().warning(this, out.message);
    return;
  }
  changed_ = true;
  // The old address is kept before Edit1 is overwritten, so the signal carries both the old and
  // the trimmed new address.
  const QString from = Edit1->text();
  Edit1->setText(Edit2->text().trimmed());
  Prompt::current().information(this, u"地址变更完毕"_qs);
  Q_EMIT addressChanged(from, Edit1->text());
}

}  // namespace hc
