/*
 * Shows every charge year as one editable table row, with the year label in the first column and
 * the year's dates after it, and writes the whole table back on 保存修改 or when the dialog closes.
 * reload fills the grid and clears dirty_, and any later cell edit sets it again. N1Click collects
 * every row and passes the rows to saveChargeYearDates, which returns a refusal text, empty when
 * the save went through. done keeps the dialog open while a pending save is refused.
 */
#include "gui/arrears/jiezhi_chakan.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/arrears/charge_year_dates.h"
#include "engine/core/session.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {

TFjiezhi_chakan::TFjiezhi_chakan(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFjiezhi_chakan"_qs);
  setWindowTitle(u"历年截止日期查看"_qs);
  fitToScreen(this, {760, 420});
  DBGrid1 = named(new QTableWidget(this), "DBGrid1");
  // One column for the year label plus one per date column; with three date columns the grid has
  // four.
  DBGrid1->setColumnCount(1 + int(chargeYearDateColumns().size()));
  DBGrid1->setHorizontalHeaderLabels(QStringList{u"收费年度"_qs} + chargeYearDateColumns());
  DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  (new QVBoxLayout(this))->addWidget(DBGrid1);

  PopupMenu1 = named(new QMenu(this), "PopupMenu1");
  N1 = named(PopupMenu1->addAction(u"保存修改"_qs), "N1");
  DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
  connect(N1, &QAction::triggered, this, [this] { N1Click(); });
  reload();
  // Connected after the first fill, and reload blocks signals, so only the clerk's own edits set
  // dirty_.
  connect(DBGrid1, &QTableWidget::itemChanged, this, [this] { dirty_ = true; });
}

void TFjiezhi_chakan::reload() {
  ResultTable t;
  try {
    t = chargeYearRows(db_);
  } catch (const DbError& e) {
    Prompt::current().error(this, e.message());
  }
  // Column 1 is the deadline, which stays editable only for a user who holds this right.
  const bool mayEditDeadline = hasRight(session(), kDeadlineEditColumn, kDeadlineEditPosition);
  // Without the blocker every setItem below would reach the itemChanged handler and mark the grid
  // as edited.
  const QSignalBlocker quiet(DBGrid1);
  DBGrid1->setRowCount(t.rowCount());
  for (int r = 0; r < t.rowCount(); ++r)
    for (int c = 0; c < t.columns.size(); ++c) {
      auto* cell = new QTableWidgetItem(t.rows.at(r).at(c).toString());
      // The label keys the year's fee items and payments: never edited here.
      if (c == 0 || (c == 1 && !mayEditDeadline)) cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
      DBGrid1->setItem(r, c, cell);
    }
  dirty_ = false;
}

bool TFjiezhi_chakan::N1Click() {
  QList<ChargeYearDates> years;
  for (int r = 0; r < DBGrid1->rowCount(); ++r) {
    ChargeYearDates y{DBGrid1->item(r, 0)->text(), {}};
    // Columns are read in header order, so each year's dates follow chargeYearDateColumns;
    // trimming drops spaces typed around a date.
    for (int c = 1; c < DBGrid1->columnCount(); ++c) y.dates.append(DBGrid1->item(r, c)->text().trimmed());
    years.append(y);
  }
  const QString refusal = saveChargeYearDates(db_, years, session());
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return false;
  }
  // Reloading shows the values as stored and clears dirty_.
  reload();
  return true;
}

void TFjiezhi_chakan::done(int result) {
  // A refused edit keeps the window open so it is not lost unseen.
  if (dirty_ && !N1Click()) return;
  QDialog::done(result);
}

}  // namespace hc
