/*
 * Builds the payment ledger window: a filter box, a row of action buttons and two tabs, one
 * listing the matching payments and one summing them per person. The query reads both tables with
 * a filter built from the ticked boxes. Printing, export, receipt reprint, delete and red-ink
 * reversal all work on the detail grid's rows or its current row. Delete and reversal share one
 * path and rerun the query afterwards. showLedger runs the window modally and opens the payment
 * import from it, rerunning the query after each payment import.
 */
#include "gui/ledger/shoufei_mingxi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "engine/customers/fee_rules.h"
#include "engine/ledger/ledger_choices.h"
#include "engine/ledger/ledger_export.h"
#include "engine/ledger/ledger_receipt.h"
#include "gui/imports/shoufei_daoru.h"
#include "gui/ledger/ledger_printout.h"
#include "gui/report/receipt_printing.h"
#include "gui/widgets/checked_filter.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"
#include "gui/widgets/money_changes.h"
#include "platform/db/database.h"
#include "platform/db/db_error.h"

namespace hc {
namespace {

// The detail columns in their shown order. 红字反冲 holds the mark that undoSelected passes to
// undoRefusal.
const QStringList kDetailColumns{
    u"流水号"_qs,   u"交费年度"_qs, u"客户地区"_qs, u"小区名称"_qs, u"大楼名称"_qs, u"联系地址"_qs, u"联系电话"_qs,
    u"费用名称"_qs, u"客户姓名"_qs, u"客户类型"_qs, u"供热标准"_qs, u"供热面积"_qs, u"费用金额"_qs, u"滞纳罚金"_qs,
    u"优惠金额"_qs, u"减免金额"_qs, u"交费金额"_qs, u"现金"_qs,     u"银行卡"_qs,   u"转账"_qs,     u"汇款"_qs,
    u"支票"_qs,     u"欠费金额"_qs, u"交费日期"_qs, u"收费员"_qs,   u"操作员"_qs,   u"收费备注"_qs, u"发票号"_qs,
    u"红字反冲"_qs, u"协议增加"_qs, u"计量退减"_qs};
// The summary columns; buildGrids marks 交费总额 as money and sums area, discount and total in the
// footer.
const QStringList kSummaryColumns{u"交费年度"_qs, u"费用名称"_qs, u"客户地区"_qs, u"供热面积"_qs, u"联系地址"_qs,
                                  u"客户姓名"_qs, u"优惠比例"_qs, u"优惠金额"_qs, u"交费总额"_qs};

}  // namespace

TFshoufei_mingxi::TFshoufei_mingxi(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFshoufei_mingxi"_qs);
  setWindowTitle(u"收费流水账查询"_qs);
  // Adds minimise and maximise buttons, which a dialog does not show by default.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  fitToScreen(this, {1200, 720});

  auto* layout = new QVBoxLayout(this);
  auto* filters = named(new QGroupBox(u"查询条件"_qs, this), "GroupBox1");
  buildFilters(filters);
  layout->addWidget(filters);

  auto* buttons = new QHBoxLayout;
  Button1 = named(new QPushButton(u"查询"_qs, this), "Button1");
  Button2 = named(new QPushButton(u"成批打印"_qs, this), "Button2");
  Button3 = named(new QPushButton(u"导出到excel"_qs, this), "Button3");
  Button4 = named(new QPushButton(u"补打收费票"_qs, this), "Button4");
  Buttondel = named(new QPushButton(u"删除"_qs, this), "Buttondel");
  Button6 = named(new QPushButton(u"查询客户资料已经删除的"_qs, this), "Button6");
  Button7 = named(new QPushButton(u"从EXCEL导入"_qs, this), "Button7");
  for (QPushButton* b : {Button1, Button2, Button3, Button4, Buttondel, Button6, Button7}) buttons->addWidget(b);
  buttons->addStretch();
  layout->addLayout(buttons);

  buildGrids();
  layout->addWidget(PageControl1, 1);

  connect(Button1, &QPushButton::clicked, this, &TFshoufei_mingxi::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFshoufei_mingxi::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFshoufei_mingxi::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TFshoufei_mingxi::Button4Click);
  connect(Buttondel, &QPushButton::clicked, this, &TFshoufei_mingxi::ButtondelClick);
  connect(Button6, &QPushButton::clicked, this, &TFshoufei_mingxi::Button6Click);
  // Button7 does not open the import itself; it emits importRequested, and showLedger answers that
  // signal.
  connect(Button7, &QPushButton::clicked, this, &TFshoufei_mingxi::importRequested);
  connect(N1, &QAction::triggered, this, &TFshoufei_mingxi::N1Click);
  // Choosing a district refills the building list.
  connect(ComboBox5, &QComboBox::currentTextChanged, this, &TFshoufei_mingxi::ComboBox5Change);

  // A reversal takes a payment off the books as a delete does, under the same right.
  Buttondel->setEnabled(hasRight(session(), kPaymentDeleteRightColumn, kPaymentDeleteRightPosition));
  N1->setEnabled(Buttondel->isEnabled());
  // Choices are filled after the connections, so filling the district list fires ComboBox5Change
  // and loads the first district's buildings.
  fillChoices();
}

void TFshoufei_mingxi::buildFilters(QWidget* parent) {
  auto* grid = new QGridLayout(parent);
  // Factories that give every filter control the box as parent and an object name.
  const auto check = [&](const char* name, const QString& text) { return named(new QCheckBox(text, parent), name); };
  const auto combo = [&](const char* name, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    return c;
  };
  const auto edit = [&](const char* name) { return named(new QLineEdit(parent), name); };
  const auto date = [&](const char* name) {
    // Date pickers start on today and open a calendar popup.
    auto* d = named(new QDateEdit(QDate::currentDate(), parent), name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"yyyy-MM-dd"_qs);
    return d;
  };
  CheckBox5 = check("CheckBox5", u"收费年度"_qs);
  ComboBox4 = combo("ComboBox4", true);
  CheckBox1 = check("CheckBox1", u"交费日期从"_qs);
  dp1 = date("dp1");
  dp2 = date("dp2");
  CheckBox2 = check("CheckBox2", u"客户地区"_qs);
  ComboBox1 = combo("ComboBox1", false);
  CheckBox3 = check("CheckBox3", u"客户姓名"_qs);
  Edit1 = edit("Edit1");
  CheckBox4 = check("CheckBox4", u"费用名称"_qs);
  ComboBox2 = combo("ComboBox2", false);
  // The fee-name list is a fixed list, while fillChoices loads the other lists from the database.
  ComboBox2->addItems(ledgerFeeNames());
  CheckBox6 = check("CheckBox6", u"操作员"_qs);
  ComboBox3 = combo("ComboBox3", false);
  CheckBox7 = check("CheckBox7", u"发票号"_qs);
  Edit2 = edit("Edit2");
  CheckBox8 = check("CheckBox8", u"小区"_qs);
  ComboBox5 = combo("ComboBox5", false);
  CheckBox9 = check("CheckBox9", u"大楼"_qs);
  ComboBox6 = combo("ComboBox6", false);
  CheckBox10 = check("CheckBox10", u"收费员"_qs);
  ComboBox7 = combo("ComboBox7", true);
  CheckBox11 = check("CheckBox11", u"供热标准"_qs);
  Edit3 = edit("Edit3");
  CheckBox12 = check("CheckBox12", u"联系地址"_qs);
  Edit4 = edit("Edit4");

  const QList<QPair<QCheckBox*, QWidget*>> pairs{
      {CheckBox5, ComboBox4}, {CheckBox2, ComboBox1}, {CheckBox3, Edit1},   {CheckBox4, ComboBox2},
      {CheckBox6, ComboBox3}, {CheckBox7, Edit2},     {CheckBox8, ComboBox5}, {CheckBox9, ComboBox6},
      {CheckBox10, ComboBox7}, {CheckBox11, Edit3},   {CheckBox12, Edit4}};
  // The eleven pairs are laid out four per row: pair i goes to row i/4, columns 2*(i%4) and
  // 2*(i%4)+1. For example, pair 9 (CheckBox11, Edit3) lands in row 2, columns 2 and 3.
  for (int i = 0; i < pairs.size(); ++i) {
    grid->addWidget(pairs[i].first, i / 4, (i % 4) * 2);
    grid->addWidget(pairs[i].second, i / 4, (i % 4) * 2 + 1);
  }
  auto* dates = new QHBoxLayout;
  dates->addWidget(CheckBox1);
  dates->addWidget(dp1);
  dates->addWidget(new QLabel(u"到"_qs, parent));
  dates->addWidget(dp2);
  // The date range takes row 3, columns 6 and 7.
  grid->addLayout(dates, 3, 6, 1, 2);
}

void TFshoufei_mingxi::buildGrids() {
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  TabSheet1 = named(new QWidget(PageControl1), "TabSheet1");
  TabSheet2 = named(new QWidget(PageControl1), "TabSheet2");
  DBGridEh1 = named(new DataGrid(TabSheet1), "DBGridEh1");
  DBGridEh2 = named(new DataGrid(TabSheet2), "DBGridEh2");
  (new QVBoxLayout(TabSheet1))->addWidget(DBGridEh1);
  (new QVBoxLayout(TabSheet2))->addWidget(DBGridEh2);
  PageControl1->addTab(TabSheet1, u"收费明细表"_qs);
  PageControl1->addTab(TabSheet2, u"个人收费汇总表"_qs);

  DBGridEh1->setVisibleColumns(kDetailColumns);
  // The 欠费金额 column is titled 交费后欠费.
  DBGridEh1->setColumnTitle(u"欠费金额"_qs, u"交费后欠费"_qs);
  DBGridEh1->setFooterSumColumns(ledgerSumColumns());
  // The 流水号 footer shows the row count in the text 共#条记录.
  DBGridEh1->setFooterCountColumn(u"流水号"_qs, u"共#条记录"_qs);
  DBGridEh2->setVisibleColumns(kSummaryColumns);
  DBGridEh2->setColumnKind(u"交费总额"_qs, ColumnKind::Money);
  DBGridEh2->setFooterSumColumns({u"供热面积"_qs, u"优惠金额"_qs, u"交费总额"_qs});

  PopupMenu1 = named(new QMenu(this), "PopupMenu1");
  N1 = named(PopupMenu1->addAction(u"红字反冲"_qs), "N1");
  // A right-click on the detail grid pops up the menu at the cursor. The point is mapped from the
  // viewport, which is where a scroll area reports it.
  DBGridEh1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(DBGridEh1->view(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu1->popup(DBGridEh1->view()->viewport()->mapToGlobal(at)); });
}

void TFshoufei_mingxi::fillChoices() {
  showErrors(this, [this] {
    const LedgerChoices choices = ledgerChoices(db_);
    ComboBox4->clear();
    ComboBox4->addItems(choices.years);
    // The year list starts on the session's current year.
    ComboBox4->setCurrentText(session().dangqian_niandu);
    ComboBox1->clear();
    ComboBox1->addItems(choices.regions);
    ComboBox3->clear();
    ComboBox3->addItems(choices.operators);
    ComboBox5->clear();
    ComboBox5->addItems(choices.districts);
  });
}

void TFshoufei_mingxi::ComboBox5Change() {
  showErrors(this, [this] {
    ComboBox6->clear();
    // An empty district, as while the district list is being cleared, leaves the building list
    // empty and runs no query.
    if (!ComboBox5->currentText().isEmpty()) ComboBox6->addItems(buildingsOf(db_, ComboBox5->currentText()));
  });
}

LedgerFilter TFshoufei_mingxi::filterFromControls() const {
  LedgerFilter f;
  f.chargeYear = checkedText(CheckBox5, ComboBox4->currentText());
  // The date range is set only when CheckBox1 is ticked; otherwise f.from and f.to keep their
  // defaults.
  if (CheckBox1->isChecked()) {
    f.from = dp1->date();
    f.to = dp2->date();
  }
  f.region = checkedText(CheckBox2, ComboBox1->currentText());
  f.name = checkedText(CheckBox3, Edit1->text());
  f.feeName = checkedText(CheckBox4, ComboBox2->currentText());
  f.operatorName = checkedText(CheckBox6, ComboBox3->currentText());
  f.invoice = checkedText(CheckBox7, Edit2->text());
  f.district = checkedText(CheckBox8, ComboBox5->currentText());
  f.building = checkedText(CheckBox9, ComboBox6->currentText());
  f.collector = checkedText(CheckBox10, ComboBox7->currentText());
  // Only the heating standard is trimmed before use.
  f.standard = checkedText(CheckBox11, Edit3->text().trimmed());
  f.address = checkedText(CheckBox12, Edit4->text());
  return f;
}

void TFshoufei_mingxi::Button1Click() {
  const LedgerFilter f = filterFromControls();
  // A refused filter gets a warning, and no query runs.
  if (auto refused = checkLedgerFilter(f)) {
    Prompt::current().warning(this, *refused);
    return;
  }
  showErrors(this, [&] {
    LedgerRows rows = ledgerRows(db_, f);
    ResultTable summary = ledgerSummary(db_, f);
    // Both grids are set only after both queries return, so if the summary query throws, the
    // detail grid is left unchanged too.
    DBGridEh1->setData(std::move(rows.rows));
    DBGridEh2->setData(std::move(summary));
  });
}

// Prints the detail grid in the session's print mode.
void TFshoufei_mingxi::Button2Click() { printLedgerList(this, dataFolder_, *DBGridEh1, session().dayin_moshi); }

void TFshoufei_mingxi::Button3Click() {
  // The shown table is taken by value before the file dialog opens, and that table is what gets
  // written to the chosen path.
  const ResultTable rows = DBGridEh1->table();
  exportWorkbook(this, u"收费明细.xlsx"_qs, [&rows](const QString& path) { writeLedgerWorkbook(path, rows); });
}

qint64 TFshoufei_mingxi::selectedPayment() const {
  const int row = DBGridEh1->currentRow();
  // 0 means no selection, and callers stop on it. A row whose 编号 is not a number also yields 0.
  return row < 0 ? 0 : DBGridEh1->value(row, u"编号"_qs).toLongLong();
}

void TFshoufei_mingxi::Button4Click() {
  const qint64 number = selectedPayment();
  if (number == 0) return;
  std::optional<ReceiptFacts> facts;
  // A failing lookup ends here. A lookup that finds nothing means the payment is gone since the
  // query ran.
  if (!showErrors(this, [&] { facts = ledgerReceiptFacts(db_, session(), number); })) return;
  if (!facts) {
    Prompt::current().warning(this, u"该收费记录已经不存在，请重新查询"_qs);
    return;
  }
  // Property-fee payments print as PropertyFee, and every other fee prints ByStyle.
  const ReceiptKind kind = facts->feeName == fee_names::kProperty ? ReceiptKind::PropertyFee : ReceiptKind::ByStyle;
  // The clerk asked for this receipt: it is shown even when printing after charging is off.
  const PrintMode mode = printModeOf(session().dayin_moshi) == PrintMode::Direct ? PrintMode::Direct : PrintMode::Preview;
  printReceipt(this, dataFolder_, *facts, kind, mode, &db_);
}

void TFshoufei_mingxi::ButtondelClick() { undoSelected(UndoAction::Delete); }

void TFshoufei_mingxi::N1Click() { undoSelected(UndoAction::Reverse); }

void TFshoufei_mingxi::undoSelected(UndoAction action) {
  const qint64 number = selectedPayment();
  if (number == 0) return;
  // The same row is read again for the values undoRefusal checks and for the address announced
  // afterwards.
  const int row = DBGridEh1->currentRow();
  const QString address = DBGridEh1->value(row, u"联系地址"_qs).toString();
  const QString feeName = DBGridEh1->value(row, u"费用名称"_qs).toString();
  const QString mark = DBGridEh1->value(row, u"红字反冲"_qs).toString();
  // undoRefusal judges from the fee name and the reversal mark whether this row may be undone. A
  // refusal is warned before any confirmation is asked.
  if (auto refused = undoRefusal(action, feeName, mark)) {
    Prompt::current().warning(this, *refused);
    return;
  }
  const bool deleting = action == UndoAction::Delete;
  if (!Prompt::current().confirm(this, deleting ? u"确实要删除吗？"_qs : u"确实要红字反冲吗？"_qs)) return;
  // Both actions are recorded with the operator, the current year and today's date.
  const UndoSession s{session().yonghuming, session().dangqian_niandu, QDate::currentDate()};
  const UndoOutcome out = deleting ? deletePayment(db_, number, s) : reversePayment(db_, number, s);
  if (out.kind == UndoOutcome::Kind::Failed) {
    Prompt::current().error(this, out.message);
    return;
  }
  // MoneyChanges is told of the customer's address only when the undo went through.
  if (out.done()) MoneyChanges::announceCustomer(address);
  // A refusal from the engine is warned and is still followed by a fresh query.
  if (out.kind == UndoOutcome::Kind::Refused) Prompt::current().warning(this, out.message);
  // The query reruns with the current filters so that the grid shows the change.
  Button1Click();
}

void TFshoufei_mingxi::Button6Click() {
  const QString year = ComboBox4->currentText().trimmed();
  // Reads the year box even when its box is unticked, and does nothing when the year box is empty.
  if (year.isEmpty()) return;
  // Only the detail grid is replaced; the summary tab keeps the last query's result.
  showErrors(this, [&] { DBGridEh1->setData(paymentsOfDeletedCustomers(db_, year, session().dangqian_niandu)); });
}

void showLedger(QWidget* owner, Database& db, const QString& dataFolder) {
  // The window lives in this frame until its modal exec returns, so the db and window references
  // the lambda captures outlive every click.
  TFshoufei_mingxi window(db, owner);
  window.setDataFolder(dataFolder);
  QObject::connect(&window, &TFshoufei_mingxi::importRequested, &window, [&] {
    // Each click opens a new modal import window over the ledger, and each payment import it
    // reports reruns the ledger query.
    TFshoufei_daoru import(db, &window);
    QObject::connect(&import, &TFshoufei_daoru::paymentsImported, &window, &TFshoufei_mingxi::Button1Click);
    import.exec();
  });
  window.exec();
}

}  // namespace hc
