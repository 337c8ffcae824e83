/*
 * A dialog that adds an operator or, given an id, edits that one. setOperatorId resets the fields,
 * reloads the scope choices and fills name and scope for an existing id. Button1Click passes the
 * fields to editOperator when an id is held, else to addOperator, warns about a refusal and keeps
 * the dialog open, and accepts on success. Database errors go through showErrors and end the
 * action.
 */
#include "gui/access/caozuoyuan_add.h"

#include <QComboBox>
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

Tcaozuoyuan_add::Tcaozuoyuan_add(Database& db, std::optional<qint64> id, QWidget* parent)
    : QDialog(parent), db_(db) {
  setObjectName(u"Tcaozuoyuan_add"_qs);
  setWindowTitle(u"操作员添加"_qs);

  Label1 = named(new QLabel(u"用户"_qs, this), "Label1");
  Edit1 = named(new QLineEdit(this), "Edit1");
  Label2 = named(new QLabel(u"密码"_qs, this), "Label2");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit2->setEchoMode(QLineEdit::Password);
  Label3 = named(new QLabel(u"重复密码"_qs, this), "Label3");
  Edit3 = named(new QLineEdit(this), "Edit3");
  Edit3->setEchoMode(QLineEdit::Password);
  Label4 = named(new QLabel(u"权限"_qs, this), "Label4");
  ComboBox1 = named(new QComboBox(this), "ComboBox1");
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");
  Button1->setDefault(true);

  auto* fields = new QFormLayout;
  fields->addRow(Label1, Edit1);
  fields->addRow(Label2, Edit2);
  fields->addRow(Label3, Edit3);
  fields->addRow(Label4, ComboBox1);
  layOutFormDialog(this, fields, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &Tcaozuoyuan_add::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tcaozuoyuan_add::Button2Click);
  // Called last because it fills the widgets created above.
  setOperatorId(id);
}

void Tcaozuoyuan_add::setOperatorId(std::optional<qint64> id) {
  id_ = id;
  Edit1->clear();
  Edit1->setReadOnly(false);
  Edit2->clear();
  Edit3->clear();
  showErrors(this, [&] {
    ComboBox1->clear();
    ComboBox1->addItems(scopeChoices(db_));
    // A new operator starts on the first scope; an edited one is moved to its own scope below.
    ComboBox1->setCurrentIndex(0);
    if (!id_) return;
    const std::optional<OperatorRow> row = findOperatorById(db_, *id_);
    if (!row) return;
    Edit1->setText(row->name);
    // A scope whose region is gone leaves the choice empty, so it must be chosen again.
    ComboBox1->setCurrentIndex(ComboBox1->findText(row->scope));
    // An edited admin keeps its name read-only; every other name, and a new one, stays editable
    // because of the reset above.
    Edit1->setReadOnly(row->name == u"admin"_qs);  // the administrator keeps its name
  });
}

void Tcaozuoyuan_add::Button1Click() {
  QString refusal;
  const bool written = showErrors(this, [&] {
    refusal = id_ ? editOperator(db_, *id_, Edit1->text(), Edit2->text(), Edit3->text(), ComboBox1->currentText(),
                                 session())
                  : addOperator(db_, Edit1->text(), Edit2->text(), Edit3->text(), ComboBox1->currentText(), session());
  });
  // showErrors has already reported a database error, so nothing more is said and the dialog stays
  // open.
  if (!written) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  // Only an edit gets a confirmation message; a new operator just closes the dialog.
  if (id_) Prompt::current().information(this, u"修改完毕"_qs);
  accept();
}

void Tcaozuoyuan_add::Button2Click() { reject(); }

}  // namespace hc
