/*
 * Deletes the current charge year in three stages. deleteNewChargeYear first asks the engine
 * whether deletion is allowed. It then shows TFshanchu_niandu, which only confirms and records the
 * read-only label. Last, it runs deleteChargeYear under runYearChange.
 */
#include "gui/years/shanchu_niandu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "engine/core/session.h"
#include "engine/years/charge_year_change.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "gui/years/year_change_progress.h"

namespace hc {

TFshanchu_niandu::TFshanchu_niandu(QWidget* parent) : QDialog(parent) {
  setObjectName(u"TFshanchu_niandu"_qs);
  setWindowTitle(u"删除收费年度"_qs);
  setMinimumWidth(320);
  Label1 = named(new QLabel(u"删除新年度"_qs, this), "Label1");
  Edit1 = named(new QLineEdit(session().dangqian_niandu, this), "Edit1");
  // Only the current year was checked for payments, so no other label may be typed.
  Edit1->setReadOnly(true);
  Button1 = named(new QPushButton(u"删除"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"退出"_qs, this), "Button2");

  auto* fields = new QHBoxLayout;
  fields->addWidget(Label1);
  fields->addWidget(Edit1, 1);
  layOutFormDialog(this, fields, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFshanchu_niandu::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFshanchu_niandu::Button1Click() {
  if (!Prompt::current().confirm(this, u"确实要删除当前年度吗？"_qs)) return;
  // chosen_ stays empty on every other way out, such as Button2 or closing the window, which is
  // how deleteNewChargeYear tells a cancel from a confirm.
  chosen_ = Edit1->text();
  accept();
}

bool deleteNewChargeYear(QWidget* parent, Database& db) {
  QString refusal;
  if (!showErrors(parent, [&] { refusal = yearDeletePrecondition(db, session()); })) return false;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(parent, refusal);
    return false;
  }
  TFshanchu_niandu window(parent);
  window.exec();
  const QString year = window.chosenYear();
  // The result of exec is not used; an empty label alone means nothing was confirmed.
  if (year.isEmpty()) return false;
  const YearChangeOutcome outcome = runYearChange(
      parent, u"正在删除当前年度，请稍候……"_qs,
      [&](const YearChangeProgress&) { return deleteChargeYear(db, year, session()); });
  showYearChangeOutcome(parent, outcome);
  return outcome.done();
}

}  // namespace hc
