/*
 * Batch generation of one year's property-fee items, behind a small dialog. The constructor builds
 * a one-row form holding a year spin box and two buttons. Button1Click asks for confirmation and
 * runs generatePropertyFees under a busy note. If the run gives a refusal, the dialog warns and
 * stays open; otherwise it announces the money changes and closes. Button2Click closes with
 * reject.
 */
#include "gui/charging/wuyefei_shengcheng.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "engine/charging/property_fee_run.h"
#include "engine/core/session.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/money_changes.h"

namespace hc {

TFwuyefei_shengcheng::TFwuyefei_shengcheng(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFwuyefei_shengcheng"_qs);
  setWindowTitle(u"成批生成年度物业费"_qs);

  Label1 = named(new QLabel(u"新年度"_qs, this), "Label1");
  SpinEdit1 = named(new QSpinBox(this), "SpinEdit1");
  SpinEdit1->setRange(2000, 2050);
  // The starting year is fixed at 2009; it is not taken from the clock or the session.
  SpinEdit1->setValue(2009);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* fields = new QFormLayout;
  fields->addRow(Label1, SpinEdit1);
  layOutFormDialog(this, fields, {Button1, Button2});

  connect(Button1, &QPushButton::clicked, this, &TFwuyefei_shengcheng::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFwuyefei_shengcheng::Button2Click);
}

void TFwuyefei_shengcheng::Button1Click() {
  const QString year = QString::number(SpinEdit1->value());
  if (!Prompt::current().confirm(this, u"确实要生成%1年度物业费欠费吗？"_qs.arg(year))) return;
  PropertyFeeRun run;
  bool ran = false;
  {
    BusyNote busy(this, u"正在生成物业费，请稍候……"_qs);
    // showErrors returns false when the lambda throws; it shows the error itself, prefixed with
    // 物业费生成失败.
    ran = showErrors(this, [&] { run = generatePropertyFees(db_, year, session()); },
                     u"物业费生成失败："_qs);
  }
  if (ran && !run.refusal.isEmpty()) {
    // Nothing was written; another year may still be chosen.
    Prompt::current().warning(this, run.refusal);
    return;
  }
  if (ran) {
    MoneyChanges::announceMany();
    Prompt::current().information(this, u"物业费生成完毕"_qs);
  }
  // Reached after success and also after a failed run whose error showErrors already displayed;
  // both close the dialog with accept.
  accept();
}

void TFwuyefei_shengcheng::Button2Click() { reject(); }

}  // namespace hc
