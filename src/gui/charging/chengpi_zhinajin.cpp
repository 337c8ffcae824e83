/*
 * Runs the annual late-fee generation for one charge year chosen from a list. The list is filled
 * from chargeYears, with the session's current year preselected. ComboBox1Change shows a red note
 * while the current time is still before that year's payment deadline. 确定 runs runAnnualLateFees
 * under a busy note using the session's late-fee settings, then announces that many customers'
 * amounts changed.
 */
#include "gui/charging/chengpi_zhinajin.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/charging/annual_late_fee_run.h"
#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "gui/widgets/busy_note.h"
#include "gui/widgets/dialog_layout.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/money_changes.h"

namespace hc {

TFchengpi_zhinajin::TFchengpi_zhinajin(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFchengpi_zhinajin"_qs);
  setWindowTitle(u"成批生成滞纳金"_qs);

  Label1 = named(new QLabel(u"生成"_qs, this), "Label1");
  ComboBox1 = named(new QComboBox(this), "ComboBox1");
  Label2 = named(new QLabel(u"年度滞纳金"_qs, this), "Label2");
  Label3 = named(new QLabel(u"当前时间未超过过期时间"_qs, this), "Label3");
  Label3->setStyleSheet(u"color: red;"_qs);
  Button1 = named(new QPushButton(u"确定"_qs, this), "Button1");
  Button1->setDefault(true);
  Button2 = named(new QPushButton(u"取消"_qs, this), "Button2");

  auto* fields = new QVBoxLayout;
  auto* yearRow = new QHBoxLayout;
  yearRow->addWidget(Label1);
  yearRow->addWidget(ComboBox1);
  yearRow->addWidget(Label2);
  yearRow->addStretch();
  fields->addLayout(yearRow);
  fields->addWidget(Label3);
  layOutFormDialog(this, fields, {Button1, Button2});

  // If loading fails the error is shown and the list may stay empty, in which case 确定 asks for a
  // year.
  showErrors(this, [&] { ComboBox1->addItems(chargeYears(db_)); });
  // findText gives -1 when the current year is not in the list; the first item then stays
  // selected.
  if (const int current = ComboBox1->findText(session().dangqian_niandu); current >= 0)
    ComboBox1->setCurrentIndex(current);
  // Called once by hand so the note matches the starting year, and connected only after that, so
  // filling the list triggers no checks.
  ComboBox1Change();

  connect(ComboBox1, &QComboBox::currentTextChanged, this, &TFchengpi_zhinajin::ComboBox1Change);
  connect(Button1, &QPushButton::clicked, this, &TFchengpi_zhinajin::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFchengpi_zhinajin::Button2Click);
}

void TFchengpi_zhinajin::ComboBox1Change() {
  bool early = false;
  // If the check fails, early stays false and the note is hidden.
  showErrors(this, [&] { early = beforePaymentDeadline(db_, ComboBox1->currentText(), QDateTime::currentDateTime()); });
  // Only a warning: the run may still be started.
  Label3->setVisible(early);
}

void TFchengpi_zhinajin::Button1Click() {
  const QString year = ComboBox1->currentText();
  if (year.isEmpty()) {
    Prompt::current().warning(this, u"请选择年度"_qs);
    return;
  }
  const Session& s = session();
  const bool done = showErrors(this, [&] {
    BusyNote busy(this, u"正在生成滞纳金，请稍候……"_qs);
    // The settings are read from the session at click time, so the settings saved in 系统设置 apply
    // without a new log-in.
    runAnnualLateFees(db_, year, s.dangqian_niandu, LateFeeSettings::fromSession(s));
  }, u"滞纳金处理失败："_qs);
  // After a failed run nothing is announced and no success is reported.
  if (!done) return;
  // The run can touch any number of customers, so other windows are told about many changes rather
  // than one customer.
  MoneyChanges::announceMany();
  Prompt::current().information(this, u"滞纳金处理完毕"_qs);
}

void TFchengpi_zhinajin::Button2Click() { reject(); }

}  // namespace hc
