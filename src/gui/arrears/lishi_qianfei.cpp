/*
 * Lists arrears fee items matching the checked conditions in a detail grid, and shows the arrears
 * per year on a second tab. The constructor builds the tabs and grids first, because the
 * conditions group and the detail grid are put into TabSheet1. It then wires the buttons and fills
 * the choice lists from the database. Query reads the controls into an ArrearsFilter and refills
 * DBGridEh1. Delete, export and print work on whatever that grid holds at the time. The year
 * totals are recomputed each time their tab is shown, and printing uses the folder given by
 * setDataFolder.
 */
#include "gui/arrears/lishi_qianfei.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/arrears/arrears_delete.h"
#include "engine/core/session.h"
#include "engine/ledger/ledger_export.h"
#include "gui/ledger/ledger_printout.h"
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

// Template file name handed to printGridList for the printed arrears list.
const QString kArrearsListTemplate = u"欠费明细表.json"_qs;

}  // namespace

TFlishi_qianfei::TFlishi_qianfei(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFlishi_qianfei"_qs);
  setWindowTitle(u"历史欠费查询"_qs);
  // Adds minimise and maximise buttons to the dialog's title bar.
  setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
  fitToScreen(this, {1200, 720});

  auto* layout = new QVBoxLayout(this);
  // Must run before the lines below, because TabSheet1, DBGridEh1 and PageControl1 only exist
  // after it.
  buildGrids();
  auto* page = new QVBoxLayout(TabSheet1);
  page->addWidget(buildConditions());
  page->addWidget(DBGridEh1, 1);
  layout->addWidget(PageControl1);

  connect(Button1, &QPushButton::clicked, this, &TFlishi_qianfei::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TFlishi_qianfei::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TFlishi_qianfei::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &TFlishi_qianfei::Button5Click);
  // Recomputed on every switch to the totals tab, so a delete made on the detail tab shows up
  // there.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
    if (PageControl1->widget(index) == TabSheet2) showYearTotals();
  });

  PageControl1->setCurrentWidget(TabSheet1);
  // Deleting a fee item is only offered to users who hold the arrears delete right.
  Button2->setEnabled(hasRight(session(), kArrearsDeleteColumn, kArrearsDeletePosition));
  // Comes last because it fills the combo boxes that buildConditions created.
  fillChoices();
}

QWidget* TFlishi_qianfei::buildConditions() {
  auto* box = named(new QGroupBox(u"操作"_qs, TabSheet1), "GroupBox1");
  auto* grid = new QGridLayout(box);
  // Each helper makes a widget parented to the group box and sets its object name.
  const auto check = [&](const char* name, const QString& text) { return named(new QCheckBox(text, box), name); };
  const auto combo = [&](const char* name) { return named(new QComboBox(box), name); };
  const auto edit = [&](const char* name) { return named(new QLineEdit(box), name); };
  CheckBox1 = check("CheckBox1", u"欠费年度"_qs);
  ComboBox1 = combo("ComboBox1");
  CheckBox2 = check("CheckBox2", u"费用名称"_qs);
  ComboBox2 = combo("ComboBox2");
  // Fee names come from arrearsFeeNames; the other lists are filled from the database in
  // fillChoices.
  ComboBox2->addItems(arrearsFeeNames());
  CheckBox3 = check("CheckBox3", u"客户姓名"_qs);
  Edit1 = edit("Edit1");
  CheckBox4 = check("CheckBox4", u"换热站"_qs);
  ComboBox3 = combo("ComboBox3");
  CheckBox5 = check("CheckBox5", u"小区名称"_qs);
  ComboBox4 = combo("ComboBox4");
  CheckBox6 = check("CheckBox6", u"楼    号"_qs);
  ComboBox5 = combo("ComboBox5");
  CheckBox7 = check("CheckBox7", u"客户类型"_qs);
  ComboBox6 = combo("ComboBox6");
  CheckBox8 = check("CheckBox8", u"联系地址"_qs);
  Edit2 = edit("Edit2");
  const QList<QPair<QCheckBox*, QWidget*>> pairs{{CheckBox1, ComboBox1}, {CheckBox2, ComboBox2}, {CheckBox3, Edit1},
                                                 {CheckBox4, ComboBox3}, {CheckBox5, ComboBox4}, {CheckBox6, ComboBox5},
                                                 {CheckBox7, ComboBox6}, {CheckBox8, Edit2}};
  // Four pairs per row: pair i goes to row i/4, checkbox column (i%4)*2 and control column after
  // it; for example CheckBox6 (i=5) lands in row 1, columns 2 and 3.
  for (int i = 0; i < pairs.size(); ++i) {
    grid->addWidget(pairs[i].first, i / 4, (i % 4) * 2);
    grid->addWidget(pairs[i].second, i / 4, (i % 4) * 2 + 1);
  }
  auto* buttons = new QHBoxLayout;
  Button1 = named(new QPushButton(u"查询"_qs, box), "Button1");
  Button2 = named(new QPushButton(u"删除"_qs, box), "Button2");
  Button3 = named(new QPushButton(u"导出到EXCEL"_qs, box), "Button3");
  Button5 = named(new QPushButton(u"打印"_qs, box), "Button5");
  for (QPushButton* b : {Button1, Button2, Button3, Button5}) buttons->addWidget(b);
  buttons->addStretch();
  // The button row sits in row 2, below the two rows of conditions, spanning all eight columns.
  grid->addLayout(buttons, 2, 0, 1, 8);
  return box;
}

void TFlishi_qianfei::buildGrids() {
  PageControl1 = named(new QTabWidget(this), "PageControl1");
  TabSheet1 = named(new QWidget(PageControl1), "TabSheet1");
  TabSheet2 = named(new QWidget(PageControl1), "TabSheet2");
  DBGridEh1 = named(new DataGrid(TabSheet1), "DBGridEh1");
  DBGridEh2 = named(new DataGrid(TabSheet2), "DBGridEh2");
  (new QVBoxLayout(TabSheet2))->addWidget(DBGridEh2);
  PageControl1->addTab(TabSheet1, u"历史欠费明细账"_qs);
  PageControl1->addTab(TabSheet2, u"历年欠费汇总帐"_qs);

  const QColor lightYellow(255, 255, 204);
  DBGridEh1->setVisibleColumns(arrearsColumns());
  // The 客户地区 column is shown under the caption 换热站.
  DBGridEh1->setColumnTitle(u"客户地区"_qs, u"换热站"_qs);
  DBGridEh1->setFooterSumColumns(arrearsSumColumns());
  DBGridEh1->setFooterColor(lightYellow);
  DBGridEh2->setColumnKind(u"欠费金额"_qs, ColumnKind::Money);
  DBGridEh2->setFooterSumColumns({u"欠费金额"_qs});
  DBGridEh2->setFooterColor(lightYellow);
}

void TFlishi_qianfei::fillChoices() {
  // showErrors runs the lambda and reports any failure over this window.
  showErrors(this, [this] {
    const ArrearsChoices choices = arrearsChoices(db_);
    const QList<QPair<QComboBox*, QStringList>> lists{{ComboBox1, choices.years},     {ComboBox3, choices.regions},
                                                      {ComboBox4, choices.districts}, {ComboBox5, choices.buildings},
                                                      {ComboBox6, choices.types}};
    for (const auto& [combo, items] : lists) {
      combo->clear();
      combo->addItems(items);
    }
    // Preselects the session's current year in the year list.
    ComboBox1->setCurrentText(session().dangqian_niandu);
  });
}

ArrearsFilter TFlishi_qianfei::filterFromControls() const {
  ArrearsFilter f;
  f.year = checkedText(CheckBox1, ComboBox1->currentText());
  f.feeName = checkedText(CheckBox2, ComboBox2->currentText());
  f.name = checkedText(CheckBox3, Edit1->text());
  f.region = checkedText(CheckBox4, ComboBox3->currentText());
  f.district = checkedText(CheckBox5, ComboBox4->currentText());
  f.building = checkedText(CheckBox6, ComboBox5->currentText());
  f.customerType = checkedText(CheckBox7, ComboBox6->currentText());
  f.address = checkedText(CheckBox8, Edit2->text());
  return f;
}

void TFlishi_qianfei::Button1Click() {
  const ArrearsFilter f = filterFromControls();
  // The session's current year is passed along with the filter.
  showErrors(this, [&] { DBGridEh1->setData(arrearsRows(db_, f, session().dangqian_niandu)); });
}

void TFlishi_qianfei::Button2Click() {
  const int row = DBGridEh1->currentRow();
  // Nothing to delete when no row is selected.
  if (row < 0) return;
  if (!Prompt::current().confirm(this, u"确实删除该信息吗？"_qs)) return;
  // The address is read before the delete, so it is still at hand for the announcement afterwards.
  const QString address = DBGridEh1->value(row, u"联系地址"_qs).toString();
  const ArrearsDeleteOutcome out = deleteArrearsItem(db_, DBGridEh1->value(row, u"编号"_qs).toLongLong(), session());
  // A failure stops here without a new query; any other outcome that is not done shows its message
  // as a warning and still re-queries.
  if (out.kind == ArrearsDeleteOutcome::Kind::Failed) {
    Prompt::current().error(this, out.message);
    return;
  }
  // Other windows are told that this customer's money changed, but only when the delete was
  // carried out.
  if (out.done()) MoneyChanges::announceCustomer(address);
  if (out.done())
    Prompt::current().information(this, u"删除完毕"_qs);
  else
    Prompt::current().warning(this, out.message);
  // Re-runs the query with the conditions as they now stand in the controls, so the grid reflects
  // the delete.
  Button1Click();
}

void TFlishi_qianfei::Button3Click() {
  // Exports the rows as they stand in the grid, not a fresh query.
  const ResultTable rows = DBGridEh1->table();
  exportWorkbook(this, u"历史欠费查询.xlsx"_qs,
                 [&rows](const QString& path) { writeTableWorkbook(path, rows, u"欠费明细表"_qs, u"历史欠费查询"_qs); });
}

void TFlishi_qianfei::Button5Click() {
  // Uses the folder from setDataFolder and the session's print mode.
  printGridList(this, dataFolder_, *DBGridEh1, session().dayin_moshi, kArrearsListTemplate, u"欠费明细表"_qs);
}

void TFlishi_qianfei::showYearTotals() {
  showErrors(this, [this] {
    ResultTable t;
    t.columns = QStringList{u"交费年度"_qs, u"欠费金额"_qs};
    // One row per year, with the owed amount in the money column that is totalled in the footer.
    for (const YearArrears& y : arrearsPerYear(db_)) t.rows.append(QVariantList{y.year, y.owed.toVariant()});
    DBGridEh2->setData(std::move(t));
  });
}

// Opens the window modally and blocks until it closes; the window lives on the stack for that
// time.
void showHistoricArrears(QWidget* owner, Database& db, const QString& dataFolder) {
  TFlishi_qianfei window(db, owner);
  // Set before exec so that printing can find the templates.
  window.setDataFolder(dataFolder);
  window.setWindowState(Qt::WindowMaximized);
  window.exec();
}

}  // namespace hc
