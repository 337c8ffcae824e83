/*
 * Dialog that archives the current charge year under the year in its spin box. showEvent sets the
 * box from the session's current-year label each time it opens. Button1Click asks for
 * confirmation, runs archiveCurrentYear under runYearChange and shows the outcome.
 */
#include "gui/years/jiuniandu.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "engine/core/session.h"
#include "engine/years/charge_year_change.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/years/year_change_progress.h"
#include "gui/years/year_spin.h"

namespace hc {

TFjiuniandu::TFjiuniandu(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFjiuniandu"_qs);
  setWindowTitle(u"当前数据保存为"_qs);
  setMinimumWidth(320);
  Label1 = named(new QLabel(u"当前数据保存为"_qs, this), "Label1");
  se1 = makeYearSpin(this, "se1");
  // Only a starting value: showEvent overwrites it when the current-year label parses as a year,
  // otherwise this year stays.
  se1->setValue(QDate::currentDate().year());
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* fields = new QHBoxLayout;
  fields->addWidget(Label1);
  fields->addWidget(se1);
  fields->addStretch();
  layOutFormDialog(this, fields, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFjiuniandu::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFjiuniandu::showEvent(QShowEvent* event) {
  // Reading the session at show time, not in the constructor, picks up a current year changed
  // since the window was built.
  setYearSpin(se1, session().dangqian_niandu);
  QDialog::showEvent(event);
}

void TFjiuniandu::Button1Click() {
  if (!Prompt::current().confirm(this, u"本年度已经收费完毕？？确实要保存为旧年度记录吗？？"_qs)) return;
  const QString year = QString::number(se1->value());
  const YearChangeOutcome outcome =
      runYearChange(this, u"正在保存旧年度数据，请稍候……"_qs, [&](const YearChangeProgress& progress) {
        return archiveCurrentYear(db_, year, session(), progress);
      });
  showYearChangeOutcome(this, outcome);
  // A refusal or failure keeps the window open so the clerk can try again.
  if (outcome.done()) accept();
}

}  // namespace hc
