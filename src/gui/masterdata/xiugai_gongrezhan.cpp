/*
 * A dialog that either adds a heating station or renames one, depending on whether oldName_ holds
 * a name. startAdd and startRename set that mode and fill the fields. The confirm button sends the
 * new name to renameStation or to addArea at the Station level. A non-empty string returned by
 * either is a refusal: it is shown as a warning and the dialog stays open. An empty one means
 * success, which is announced before accept closes the dialog.
 */
#include "gui/masterdata/xiugai_gongrezhan.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/masterdata/area_renames.h"
#include "engine/masterdata/areas.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"

namespace hc {

TFxiugai_gongrezhan::TFxiugai_gongrezhan(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFxiugai_gongrezhan"_qs);
  setWindowTitle(u"修改供热站"_qs);

  Label2 = named(new QLabel(u"原供热站名称"_qs, this), "Label2");
  Editw = named(new QLineEdit(this), "Editw");
  Editw->setReadOnly(true);
  Label1 = named(new QLabel(u"新供热站名称"_qs, this), "Label1");
  Editg = named(new QLineEdit(this), "Editg");
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* form = new QFormLayout;
  form->addRow(Label2, Editw);
  form->addRow(Label1, Editg);
  layOutFormDialog(this, form, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFxiugai_gongrezhan::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // Starts in add mode, so a caller that never calls startRename gets the add form with the
  // old-name row hidden.
  startAdd();
}

void TFxiugai_gongrezhan::startAdd() {
  oldName_.reset();
  Editw->clear();
  Editg->clear();
  Label2->hide();
  Editw->hide();
}

void TFxiugai_gongrezhan::startRename(const QString& oldName) {
  oldName_ = oldName;
  Editw->setText(oldName);
  Editg->setText(oldName);
  Label2->show();
  Editw->show();
}

void TFxiugai_gongrezhan::Button1Click() {
  QString refusal;
  const bool ran = showErrors(this, [&] {
    // A set oldName_ means renaming from that name; an empty one means adding a station whose path
    // holds only the new name.
    refusal = oldName_ ? renameStation(db_, *oldName_, Editg->text(), session())
                       : addArea(db_, AreaLevel::Station, {Editg->text()}, session());
  }, u"修改失败\n"_qs);
  // When showErrors reports a failure it has already told the operator, so nothing more happens
  // and the dialog stays open.
  if (!ran) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  Prompt::current().information(this, u"修改成功"_qs);
  accept();
}

}  // namespace hc
