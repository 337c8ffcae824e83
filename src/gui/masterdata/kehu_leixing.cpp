/*
 * Lists the customer types with their prices in a grid. Types are added from the input row,
 * repriced in TFbiaozhun_xiugai, deleted, exported to a workbook and imported from one.
 * applySettings takes the opening-fee setting and the operator's right from the session, and runs
 * at construction and on every show so session changes take effect. Each write ends in a reload,
 * which keeps the current type selected by its name. The engine calls return a refusal string, and
 * an empty string means the step went ahead.
 */
#include "gui/masterdata/kehu_leixing.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "engine/masterdata/customer_type_workbook.h"
#include "engine/masterdata/customer_types.h"
#include "gui/masterdata/biaozhun_xiugai.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"
#include "gui/widgets/workbook_export.h"

namespace hc {
namespace {

const QString kName = u"客户类型"_qs;
const QString kHeating = u"热费标准"_qs;
const QString kOpening = u"开户费单价"_qs;
// These strings are looked up as column names of the grid's table, so they must match the table's
// headers exactly; the property column is 物业费标准 even though its input caption says 物业费单价.
const QString kProperty = u"物业费标准"_qs;

// Position 3 of right1, "客户类型设置", allows changing the types.
constexpr int kRightColumn = 1;
constexpr int kRightPosition = 3;

// A blank or all-space price becomes "0", so optional prices reach addCustomerType as zero instead
// of as an empty string.
void putZeroWhenEmpty(QLineEdit* edit) {
  if (edit->text().trimmed().isEmpty()) edit->setText(u"0"_qs);
}

}  // namespace

TFkehu_leixing::TFkehu_leixing(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"TFkehu_leixing"_qs);
  setWindowTitle(u"客户类型设置"_qs);
  fitToScreen(this, {640, 460});

  Edit1 = named(new QLineEdit(this), "Edit1");
  Edit2 = named(new QLineEdit(this), "Edit2");
  Edit4 = named(new QLineEdit(this), "Edit4");
  Edit3 = named(new QLineEdit(this), "Edit3");
  Label3 = named(new QLabel(u"开户费单价"_qs, this), "Label3");
  DBGrid1 = named(new DataGrid(this), "DBGrid1");
  // Heating, opening-fee and property columns are formatted as money; the name column keeps its
  // default kind.
  for (const QString& money : {kHeating, kOpening, kProperty}) DBGrid1->setColumnKind(money, ColumnKind::Money);
  // Prices do not add up; the footer counts the types instead.
  DBGrid1->setFooterSumColumns({});
  DBGrid1->setFooterCountColumn(kName);
  Button1 = named(new QPushButton(u"添加"_qs, this), "Button1");
  Button3 = named(new QPushButton(u"修改标准"_qs, this), "Button3");
  Button2 = named(new QPushButton(u"删除"_qs, this), "Button2");
  Button4 = named(new QPushButton(u"导出"_qs, this), "Button4");
  Button5 = named(new QPushButton(u"导入"_qs, this), "Button5");

  auto* inputs = new QHBoxLayout;
  inputs->addWidget(new QLabel(u"客户类型"_qs, this));
  // Stretch 2 against 1: the name field gets twice the width of each price field.
  inputs->addWidget(Edit1, 2);
  inputs->addWidget(new QLabel(u"热费标准"_qs, this));
  inputs->addWidget(Edit2, 1);
  inputs->addWidget(new QLabel(u"物业费单价"_qs, this));
  inputs->addWidget(Edit4, 1);
  inputs->addWidget(Label3);
  inputs->addWidget(Edit3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* b : {Button1, Button3, Button2, Button4, Button5}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(inputs);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(buttons);

  connect(Button1, &QPushButton::clicked, this, &TFkehu_leixing::Button1Click);
  connect(Button3, &QPushButton::clicked, this, &TFkehu_leixing::Button3Click);
  connect(Button2, &QPushButton::clicked, this, &TFkehu_leixing::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TFkehu_leixing::Button4Click);
  connect(Button5, &QPushButton::clicked, this, &TFkehu_leixing::Button5Click);
  applySettings();
  // Fills the grid already at construction; showEvent repeats both calls on each show.
  reloadTypes();
}

void TFkehu_leixing::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  applySettings();
  reloadTypes();
}

void TFkehu_leixing::applySettings() {
  const Session& s = session();
  // Reset on every apply, so a hidden Edit3 always sends "0", and a value typed earlier is cleared
  // when the window is shown again.
  Edit3->setText(u"0"_qs);
  // Without prices per type the opening-fee price is not asked for and stays 0.
  const bool perTypeOpeningFee = s.kaihufei_leixing_danjia == u"是";
  Label3->setVisible(perTypeOpeningFee);
  Edit3->setVisible(perTypeOpeningFee);
  DBGrid1->setColumnVisible(kOpening, perTypeOpeningFee);
  const bool mayChange = hasRight(s, kRightColumn, kRightPosition);
  // Export (Button4) is left out, so it stays enabled without the right.
  for (QPushButton* b : {Button1, Button3, Button2, Button5}) b->setEnabled(mayChange);
}

void TFkehu_leixing::reloadTypes() {
  // The choice is read before reloading because setData replaces the rows it points at.
  const std::optional<CustomerType> chosen = chosenType();
  showTypes(chosen ? chosen->name : QString());
}

void TFkehu_leixing::showTypes(const QString& choose) {
  ResultTable types;
  // On a read error the grid keeps its old rows.
  if (!showErrors(this, [&] { types = customerTypeTable(db_); })) return;
  DBGrid1->setData(std::move(types));
  const QStringList shown = DBGrid1->visibleColumns();
  const QList<std::pair<QString, int>> widths{{kName, 157}, {kHeating, 111}, {kOpening, 75}, {kProperty, 80}};
  for (const auto& [column, width] : widths)
    if (const int i = int(shown.indexOf(column)); i >= 0) DBGrid1->view()->setColumnWidth(i + 1, width);
  for (int row = 0; row < DBGrid1->rowCount(); ++row)
    if (DBGrid1->value(row, kName).toString() == choose) DBGrid1->setCurrentRow(row);
}

std::optional<CustomerType> TFkehu_leixing::chosenType() const {
  const int row = DBGrid1->currentRow();
  if (row < 0) return std::nullopt;
  // The grid holds prices as raw integers, which Money::fromRaw turns back into money values.
  const auto money = [&](const QString& column) { return Money::fromRaw(DBGrid1->value(row, column).toLongLong()); };
  return CustomerType{DBGrid1->value(row, kName).toString(), money(kHeating), money(kOpening), money(kProperty)};
}

void TFkehu_leixing::Button1Click() {
  putZeroWhenEmpty(Edit4);
  // Edit3 is also blanked-proof here although applySettings sets it to "0" while it is hidden.
  putZeroWhenEmpty(Edit3);
  // Field order is name, heating, opening fee (Edit3), property fee (Edit4), matching
  // CustomerTypeInput as TFbiaozhun_xiugai also fills it.
  const CustomerTypeInput input{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()};
  QString refusal;
  if (!showErrors(this, [&] { refusal = addCustomerType(db_, input, session()); })) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  // The input fields are not cleared after adding; the new type becomes the current row.
  showTypes(input.name.trimmed());
}

void TFkehu_leixing::Button3Click() {
  // The session-level refusal is checked first, so no row needs to be chosen for the warning to
  // appear.
  if (const QString refusal = priceChangeRefusal(session()); !refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  const std::optional<CustomerType> type = chosenType();
  if (!type) return;
  // Parented to this list and deleted in the finished handler, so each click makes a fresh dialog.
  auto* dialog = new TFbiaozhun_xiugai(db_, this);
  dialog->setType(*type);
  // Window-modal: the list waits for it without blocking, and reloads when it closes.
  dialog->setWindowModality(Qt::WindowModal);
  connect(dialog, &QDialog::finished, this, [this, dialog] {
    dialog->deleteLater();
    // The grid reloads whether the dialog was accepted or cancelled.
    reloadTypes();
  });
  dialog->show();
}

void TFkehu_leixing::Button2Click() {
  const std::optional<CustomerType> type = chosenType();
  if (!type) return;
  QString refusal;
  // The refusal comes before the question, so only an allowed delete is asked about.
  if (!showErrors(this, [&] { refusal = customerTypeDeleteRefusal(db_, type->name, session()); })) return;
  if (refusal.isEmpty()) {
    // Declining the question returns without a reload.
    if (!Prompt::current().confirm(this, u"确实要删除[%1]吗？"_qs.arg(type->name))) return;
    if (!showErrors(this, [&] { refusal = deleteCustomerType(db_, type->name, session()); })) return;
  }
  // The refusal shown here comes either from the check or from the delete itself.
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  // The grid reloads even after a refusal.
  reloadTypes();
}

void TFkehu_leixing::Button4Click() {
  // The writer receives the path the user picked, with 收费标准.xlsx offered as the name.
  exportWorkbook(this, u"收费标准.xlsx"_qs, [&](const QString& path) { writeCustomerTypeWorkbook(db_, path); });
}

void TFkehu_leixing::Button5Click() {
  Prompt& prompt = Prompt::current();
  // The column order is announced before the file dialog, since the workbook is read by position.
  prompt.information(this, u"请注意excel文件的列排序要遵循以下顺序:A编号,B客户类型,C热费标准,D开户费单价,E物业费标准"_qs);
  const QString path = prompt.openFile(this, u"导入客户类型"_qs, u"Excel文件 (*.xlsx *.xls)"_qs);
  // An empty path means the file dialog was cancelled.
  if (path.isEmpty()) return;
  CustomerTypeImportPlan plan;
  if (!showErrors(this, [&] { plan = readCustomerTypeWorkbook(path); })) return;
  // The rounding question comes only for a plan without a refusal; a plan that already carries a
  // refusal goes to importCustomerTypes without it.
  if (plan.refusal.isEmpty() && !plan.roundedRows.isEmpty() &&
      !prompt.confirm(this, u"以下价格超过4位小数，已四舍五入到4位小数：\n"_qs + plan.roundedRows.join(u'\n') +
                                u"\n确定按四舍五入后的价格导入吗？"_qs))
    return;
  CustomerTypeImport result;
  if (!showErrors(this, [&] { result = importCustomerTypes(db_, plan, session()); })) return;
  if (!result.refusal.isEmpty())
    prompt.warning(this, result.refusal);
  else
    prompt.information(this, u"导入完毕，共导入%1个客户类型"_qs.arg(result.imported));
  // The grid reloads after every import attempt that got this far, including refused ones.
  reloadTypes();
}

}  // namespace hc
