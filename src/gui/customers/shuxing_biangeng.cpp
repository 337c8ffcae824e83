/*
 * Builds the 属性变更 dialog as four stacked groups, one per customer attribute. Each group has an old
 * value, a new value, a 成批修改 button and a 取消 button. addGroup creates and lays out one group and
 * returns its widgets, so the constructor can fill in the public fields. Each 成批修改 slot passes its
 * attribute and fields to rename. rename asks for confirmation, calls renameCustomerAttribute
 * under a busy note and reports the outcome, emitting renamed only after Done.
 */
#include "gui/customers/shuxing_biangeng.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"

namespace hc {

TFshuxing_biangeng::TFshuxing_biangeng(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshuxing_biangeng"_qs);
  setWindowTitle(u"属性变更"_qs);
  // The layout must exist before any group, because addGroup appends each box through layout(),
  // which would otherwise be null.
  new QVBoxLayout(this);
  // The call order sets the on-screen order: station, building, unit, room from top to bottom. The
  // widget names do not follow that order.
  Group g = addGroup(CustomerAttribute::Station, "Edit7", "Edit8", "Button7", "Button8");
  Edit7 = g.from, Edit8 = g.to, Button7 = g.apply, Button8 = g.cancel;
  g = addGroup(CustomerAttribute::Building, "Edit3", "Edit4", "Button3", "Button4");
  Edit3 = g.from, Edit4 = g.to, Button3 = g.apply, Button4 = g.cancel;
  g = addGroup(CustomerAttribute::Unit, "Edit1", "Edit2", "Button1", "Button2");
  Edit1 = g.from, Edit2 = g.to, Button1 = g.apply, Button2 = g.cancel;
  g = addGroup(CustomerAttribute::Room, "Edit5", "Edit6", "Button5", "Button6");
  Edit5 = g.from, Edit6 = g.to, Button5 = g.apply, Button6 = g.cancel;

  // Only the apply buttons are connected here; addGroup connects each cancel button to reject.
  connect(Button7, &QPushButton::clicked, this, &TFshuxing_biangeng::Button7Click);
  connect(Button3, &QPushButton::clicked, this, &TFshuxing_biangeng::Button3Click);
  connect(Button1, &QPushButton::clicked, this, &TFshuxing_biangeng::Button1Click);
  connect(Button5, &QPushButton::clicked, this, &TFshuxing_biangeng::Button5Click);
}

TFshuxing_biangeng::Group TFshuxing_biangeng::addGroup(CustomerAttribute attribute, const char* fromName,
                                                      const char* toName, const char* applyName,
                                                      const char* cancelName) {
  // The same label titles the box and, prefixed with 原, names the old-value field.
  const QString label = attributeLabel(attribute);
  auto* box = new QGroupBox(label, this);
  Group g{named(new QLineEdit(box), fromName), named(new QLineEdit(box), toName),
          named(new QPushButton(u"成批修改"_qs, box), applyName), named(new QPushButton(u"取消"_qs, box), cancelName)};
  g.from->setMinimumWidth(160);
  auto* grid = new QGridLayout(box);
  grid->addWidget(new QLabel(u"原"_qs + label, box), 0, 0);
  grid->addWidget(g.from, 0, 1);
  grid->addWidget(g.apply, 0, 2);
  grid->addWidget(new QLabel(u"修改后名称"_qs, box), 1, 0);
  grid->addWidget(g.to, 1, 1);
  grid->addWidget(g.cancel, 1, 2);
  layout()->addWidget(box);
  connect(g.cancel, &QPushButton::clicked, this, &QDialog::reject);
  return g;
}

void TFshuxing_biangeng::Button7Click() { rename(CustomerAttribute::Station, Edit7, Edit8); }
void TFshuxing_biangeng::Button3Click() { rename(CustomerAttribute::Building, Edit3, Edit4); }
void TFshuxing_biangeng::Button1Click() { rename(CustomerAttribute::Unit, Edit1, Edit2); }
void TFshuxing_biangeng::Button5Click() { rename(CustomerAttribute::Room, Edit5, Edit6); }

// The texts are passed to renameCustomerAttribute untrimmed, but the signal carries them trimmed.
void TFshuxing_biangeng::rename(CustomerAttribute attribute, const QLineEdit* from, const QLineEdit* to) {
  if (!Prompt::current().confirm(this, u"确实要成批修改吗？"_qs)) return;
  AttributeRenameOutcome out;
  {
    BusyNote busy(this, u"正在修改，请稍候……"_qs);
    out = renameCustomerAttribute(db_, attribute, from->text(), to->text(), session());
  }
  // Failed and Refused both return, so only Done reaches the information box and the signal.
  switch (out.kind) {
    case AttributeRenameOutcome::Kind::Failed:
      Prompt::current().error(this, out.message);
      return;
    case AttributeRenameOutcome::Kind::Refused:
      Prompt::current().warning(this, out.message);
      return;
    case AttributeRenameOutcome::Kind::Done:
      break;
  }
  Prompt::current().information(this, u"修改完毕"_qs);
  Q_EMIT renamed(attribute, from->text().trimmed(), to->text().trimmed());
}

}  // namespace hc
