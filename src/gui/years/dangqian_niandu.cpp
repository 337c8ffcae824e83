/*
 * Dialog for creating a new charge year and for checking customers stopped in two archived years.
 * The constructor builds the widgets and wires the buttons. showEvent refreshes the proposed year,
 * the archived-year lists and the dates each time the window shows. Button1Click checks the
 * engine's precondition, asks for confirmation and runs createChargeYear under runYearChange.
 * Button3Click fills DBGrid1 from stoppedInBothYears, and Button4Click exports what the grid
 * holds.
 */
#include "gui/years/dangqian_niandu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "engine/core/session.h"
#include "engine/customers/area_tree.h"
#include "engine/ledger/ledger_export.h"
#include "engine/years/charge_year_change.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"
#include "gui/years/year_change_progress.h"
#include "gui/years/year_spin.h"
#include "platform/db/iso_date.h"

namespace hc {
namespace {

// Used both as the suggested file name of the export and as its sheet title, so the two stay the
// same.
const QString kStoppedTwiceTitle = u"连续两年停供的客户"_qs;

// Each date box starts on today, with an ISO display and a calendar popup; showEvent sets it to
// today again on every show.
QDateEdit* dateBox(QWidget* parent, const char* name) {
  auto* box = named(new QDateEdit(QDate::currentDate(), parent), name);
  box->setDisplayFormat(u"yyyy-MM-dd"_qs);
  box->setCalendarPopup(true);
  return box;
}

}  // namespace

TFdangqian_niandu::TFdangqian_niandu(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFdangqian_niandu"_qs);
  setWindowTitle(u"新年度设置"_qs);
  // On a dialog with a parent this only bounds 620x560 by the screen; no move happens, since the
  // dialog centres itself on its parent.
  fitToScreen(this, {620, 560});

  se1 = makeYearSpin(this, "se1");
  se1->setValue(QDate::currentDate().year());
  dp1 = dateBox(this, "dp1");
  dp2 = dateBox(this, "dp2");
  dp3 = dateBox(this, "dp3");
  CheckBox1 = named(new QCheckBox(u"冲减预收款"_qs, this), "CheckBox1");
  Button1 = named(new QPushButton(u"设置"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"退出"_qs, this), "Button2");
  Label3 = named(new QLabel(u"自动将上一年度的客户资料过渡到新年度里，\n也可以通过客户资料管理新增单一的客户资料。"_qs, this),
                 "Label3");

  auto* setting = new QGridLayout;
  setting->addWidget(new QLabel(u"新年度"_qs, this), 0, 0);
  setting->addWidget(se1, 0, 1);
  setting->addWidget(new QLabel(u"交费截止日期"_qs, this), 1, 0);
  setting->addWidget(dp1, 1, 1);
  setting->addWidget(new QLabel(u"超过交费截止日期收取滞纳金"_qs, this), 1, 2);
  setting->addWidget(new QLabel(u"供暖开始日期"_qs, this), 2, 0);
  setting->addWidget(dp2, 2, 1);
  setting->addWidget(new QLabel(u"供暖结束日期"_qs, this), 3, 0);
  setting->addWidget(dp3, 3, 1);
  setting->addWidget(CheckBox1, 4, 1);
  // The note spans all three columns; column 2 takes the spare width so the field column keeps its
  // size.
  setting->addWidget(Label3, 5, 0, 1, 3);
  setting->setColumnStretch(2, 1);
  auto* settingButtons = new QHBoxLayout;
  settingButtons->addStretch();
  settingButtons->addWidget(Button1);
  settingButtons->addWidget(Button2);

  // The check tool: customers stopped in both of two archived years.
  auto* check = new QGroupBox(this);
  Label4 = named(new QLabel(u"前两年年度："_qs, check), "Label4");
  ComboBox1 = named(new QComboBox(check), "ComboBox1");
  ComboBox2 = named(new QComboBox(check), "ComboBox2");
  Button3 = named(new QPushButton(u"检查连续停供两年的客户资料"_qs, check), "Button3");
  DBGrid1 = named(new DataGrid(check), "DBGrid1");
  Button4 = named(new QPushButton(u"导出到EXCEL"_qs, check), "Button4");
  auto* years = new QHBoxLayout;
  years->addWidget(Label4);
  years->addWidget(ComboBox1);
  years->addWidget(new QLabel(u"，"_qs, check));
  years->addWidget(ComboBox2);
  years->addWidget(Button3);
  years->addStretch();
  auto* exportRow = new QHBoxLayout;
  exportRow->addStretch();
  exportRow->addWidget(Button4);
  auto* checkLayout = new QVBoxLayout(check);
  checkLayout->addLayout(years);
  checkLayout->addWidget(DBGrid1, 1);
  checkLayout->addLayout(exportRow);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(setting);
  layout->addLayout(settingButtons);
  layout->addWidget(check, 1);

  connect(Button1, &QPushButton::clicked, this, &TFdangqian_niandu::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  connect(Button3, &QPushButton::clicked, this, &TFdangqian_niandu::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFdangqian_niandu::Button4Click);
}

void TFdangqian_niandu::showEvent(QShowEvent* event) {
  // The year after the newest one, also when the current year was just archived.
  std::optional<int> proposal;
  // A failing proposal is shown but leaves the spin box at its last value; the year lists load
  // under a separate showErrors, so one failure does not stop the other.
  showErrors(this, [&] { proposal = proposedNewYear(db_); });
  if (proposal) se1->setValue(*proposal);
  showErrors(this, [this] {
    const QStringList labels = chargeYears(db_);
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
      box->clear();
      box->addItems(labels);
    }
  });
  // Dates are reset on each show, so values picked before an earlier close are not kept.
  for (QDateEdit* box : {dp1, dp2, dp3}) box->setDate(QDate::currentDate());
  QDialog::showEvent(event);
}

void TFdangqian_niandu::Button1Click() {
  QString refusal;
  // Returns on a database error, which is already shown; an empty refusal means the year may be
  // created.
  if (!showErrors(this, [&] { refusal = newYearPrecondition(db_, session()); })) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  if (!Prompt::current().confirm(
          this, u"当前所有客户资料将成为新年度客户资料，请在确定收费标准后再创建新年度资料，确实要创建新年度收费吗？"_qs))
    return;
  NewYearRequest request;
  request.year = QString::number(se1->value());
  request.deadline = isoDate(dp1->date());
  request.heatingStart = isoDate(dp2->date());
  request.heatingEnd = isoDate(dp3->date());
  request.offsetPrepayments = CheckBox1->isChecked();
  const YearChangeOutcome outcome =
      runYearChange(this, u"正在创建新年度，请稍候……"_qs, [&](const YearChangeProgress& progress) {
        return createChargeYear(db_, request, session(), progress);
      });
  showYearChangeOutcome(this, outcome);
  // Only a done outcome accepts; a refusal neither accepts nor rejects, so the window stays open
  // for the clerk to change the year and try again.
  if (outcome.done())
    accept();
  else if (outcome.kind == YearChangeOutcome::Kind::Failed)
    reject();  // rolled back; the clerk starts again from the menu
}

void TFdangqian_niandu::Button3Click() {
  const QString year1 = ComboBox1->currentText();
  const QString year2 = ComboBox2->currentText();
  // Both lists must name a year and the two must differ; otherwise nothing is queried and the grid
  // keeps its old rows.
  if (year1.isEmpty() || year2.isEmpty() || year1 == year2) {
    Prompt::current().warning(this, u"请选择两个不同的收费年度"_qs);
    return;
  }
  showErrors(this, [&] { DBGrid1->setData(stoppedInBothYears(db_, year1, year2)); });
}

void TFdangqian_niandu::Button4Click() {
  // Exports the rows the grid shows, that is the last successful check; the writer captures this
  // copy by reference, and it lives until exportWorkbook returns.
  const ResultTable rows = DBGrid1->table();
  if (rows.rowCount() == 0) {
    Prompt::current().warning(this, u"没有找到任何数据！！"_qs);
    return;
  }
  exportWorkbook(this, kStoppedTwiceTitle + u".xlsx"_qs, [&rows](const QString& path) {
    writeTableWorkbook(path, rows, u"历史客户资料"_qs, kStoppedTwiceTitle);
  });
}

}  // namespace hc
