/*
 * Lets the user change one customer type's name and prices. The original values sit read-only in
 * the left group and editable copies sit in the right group. setType fills both, and should be
 * called before the dialog is shown. 修改 sends the edited values to changeCustomerType, keyed by
 * the old name. A non-empty refusal string keeps the dialog open with a warning; success informs
 * the user and accepts.
 */
#include "gui/masterdata/biaozhun_xiugai.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/masterdata/customer_types.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// A group of the four fields, captions beside them.
QGroupBox* typeGroup(QWidget* parent, const QString& title, const QList<QLineEdit*>& edits) {
  auto* group = new QGroupBox(title, parent);
  auto* form = new QFormLayout(group);
  const QStringList captions{u"客户类型"_qs, u"热费标准"_qs, u"开户费单价"_qs, u"物业费单价"_qs};
  // Captions pair with the edits by position, so callers pass the fields in name, heating,
  // opening-fee, property-fee order.
  for (int i = 0; i < edits.size(); ++i) form->addRow(captions[i], edits[i]);
  return group;
}

}  // namespace

TFbiaozhun_xiugai::TFbiaozhun_xiugai(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFbiaozhun_xiugai"_qs);
  setWindowTitle(u"客户类型及收费标准修改"_qs);

  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit5 = named(new QLineEdit(this), "Edit5");
  Edit7 = named(new QLineEdit(this), "Edit7");
  // Only the left-hand group is read-only; it keeps the old name that Button1Click uses to find
  // the type.
  for (QLineEdit* e : {Edit1, Edit2, Edit5, Edit7}) e->setReadOnly(true);
  Edit3 = named(new QLineEdit(this), "Edit3");
  Edit4 = named(new QLineEdit(this), "Edit4");
  Edit6 = named(new QLineEdit(this), "Edit6");
  Edit8 = named(new QLineEdit(this), "Edit8");
  Button1 = named(new QPushButton(u"修改"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* groups = new QHBoxLayout;
  groups->addWidget(typeGroup(this, u"原信息"_qs, {Edit1, Edit2, Edit5, Edit7}));
  groups->addWidget(typeGroup(this, u"修改后信息"_qs, {Edit3, Edit4, Edit6, Edit8}));
  layOutFormDialog(this, groups, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFbiaozhun_xiugai::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFbiaozhun_xiugai::Button2Click);
}

void TFbiaozhun_xiugai::setType(const CustomerType& type) {
  const QStringList values{type.name, type.heatingStandard.toString(), type.openingFeePrice.toString(),
                           type.propertyFeePrice.toString()};
  const QList<QLineEdit*> before{Edit1, Edit2, Edit5, Edit7};
  const QList<QLineEdit*> after{Edit3, Edit4, Edit6, Edit8};
  for (int i = 0; i < values.size(); ++i) {
    before[i]->setText(values[i]);
    // Both groups get the same values, so an untouched field in 修改后信息 sends its old value
    // unchanged.
    after[i]->setText(values[i]);
  }
}

void TFbiaozhun_xiugai::Button1Click() {
  // Same field order as typeGroup: Edit3 name, Edit4 heating, Edit6 opening fee, Edit8 property
  // fee.
  const CustomerTypeInput input{Edit3->text(), Edit4->text(), Edit6->text(), Edit8->text()};
  QString refusal;
  // The old name from Edit1 selects the type to change; a thrown error is shown under the 修改失败
  // prefix and ends the click.
  if (!showErrors(this, [&] { refusal = changeCustomerType(db_, Edit1->text(), input, session()); }, u"修改失败："_qs))
    return;
  // A non-empty string from changeCustomerType is a refusal: the dialog stays open so the values
  // can be corrected.
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  Prompt::current().information(this, u"修改完毕"_qs);
  accept();
}

void TFbiaozhun_xiugai::Button2Click() { reject(); }

}  // namespace hc
