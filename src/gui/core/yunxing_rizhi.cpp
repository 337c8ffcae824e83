/*
 * Run-log viewer: a date range that can be switched off, a query button and a grid of run-log
 * rows. The constructor loads every row at once. Button1Click reloads either the range dp1 to dp2
 * or all rows, depending on CheckBox1. If runLogRows throws, showErrors shows the error and
 * setData is never called, so the grid keeps its rows.
 */
#include "gui/core/yunxing_rizhi.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/core/run_log.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

QDateEdit* datePicker(QWidget* parent, const char* name) {
  // Both pickers start at today, so a first query with the box ticked covers today only.
  auto* edit = new QDateEdit(QDate::currentDate(), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(u"yyyy-MM-dd"_qs);
  return edit;
}

}  // namespace

TFyunxing_rizhi::TFyunxing_rizhi(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFyunxing_rizhi"_qs);
  setWindowTitle(u"运行日志"_qs);
  fitToScreen(this, {820, 520});

  CheckBox1 = named(new QCheckBox(u"日期从"_qs, this), "CheckBox1");
  // The box starts ticked, yet the first load in the constructor ignores it and shows every row.
  CheckBox1->setChecked(true);
  dp1 = datePicker(this, "dp1");
  Label1 = named(new QLabel(u"到"_qs, this), "Label1");
  dp2 = datePicker(this, "dp2");
  Button1 = named(new QPushButton(u"查询"_qs, this), "Button1");
  DBGridEh1 = named(new DataGrid(this), "DBGridEh1");

  auto* tools = new QHBoxLayout;
  tools->addWidget(CheckBox1);
  tools->addWidget(dp1);
  tools->addWidget(Label1);
  tools->addWidget(dp2);
  tools->addWidget(Button1);
  tools->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(tools);
  layout->addWidget(DBGridEh1);

  connect(Button1, &QPushButton::clicked, this, &TFyunxing_rizhi::Button1Click);
  // The initial load takes no dates, so all rows of the log are fetched.
  showErrors(this, [&] { DBGridEh1->setData(runLogRows(db_)); });
}

void TFyunxing_rizhi::Button1Click() {
  showErrors(this, [&] {
    // The range goes to runLogRows as both pickers hold it; when unticked, the dates are ignored
    // and every row comes back.
    if (CheckBox1->isChecked())
      DBGridEh1->setData(runLogRows(db_, dp1->date(), dp2->date()));
    else
      DBGridEh1->setData(runLogRows(db_));
  });
}

}  // namespace hc
