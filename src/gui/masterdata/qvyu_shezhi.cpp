/*
 * Edits the four-level place hierarchy (station, district, building, unit) in four tabs, where a
 * tab's position is its AreaLevel value. Changing tabs refills that tab's pick lists from the
 * database in cascade and reloads its grid, keeping the chosen row. Adds and deletes go through
 * addPlace and deleteChosen; station and district renames open child dialogs window-modal and
 * reload on close. Each successful write reloads the grid and emits areasChanged. Opening needs
 * right 1,1, which both exec and setVisible check, so neither path shows the window without it.
 */
#include "gui/masterdata/qvyu_shezhi.h"

#include <array>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "engine/access/rights.h"
#include "engine/core/session.h"
#include "gui/masterdata/xiugai_gongrezhan.h"
#include "gui/masterdata/xiugai_xiaoqv.h"
#include "gui/widgets/data_grid.h"
#include "gui/widgets/named.h"
#include "gui/widgets/prompt.h"
#include "gui/widgets/screen_fit.h"
#include "gui/widgets/show_errors.h"

namespace hc {
namespace {

// Refills a pick list without signals, keeping the choice while it is still offered.
void refill(QComboBox* box, const QStringList& items) {
  // The current text is read before clearing, since clear() drops it.
  const QString chosen = box->currentText();
  // Signals are blocked so the change slots do not fire mid-refill; callers run the cascade
  // themselves.
  const QSignalBlocker quiet(box);
  box->clear();
  box->addItems(items);
  // findText gives -1 when the old choice is gone, which leaves nothing selected.
  box->setCurrentIndex(box->findText(chosen));
}

// No button of this window is a default one: each tab has its own buttons, and
// a field's Enter must not reach a button of another tab (see keyPressEvent).
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
  QPushButton* b = named(new QPushButton(text, parent), name);
  b->setAutoDefault(false);
  return b;
}

// A tab: the inputs in a form, the buttons in a row, the grid below.
QWidget* tabPage(const QList<std::pair<QString, QWidget*>>& inputs, const QList<QPushButton*>& buttons,
                 DataGrid* grid) {
  // Created without a parent; addTab reparents the page and its widgets.
  auto* page = new QWidget;
  auto* form = new QFormLayout;
  for (const auto& [label, input] : inputs) form->addRow(label, input);
  auto* row = new QHBoxLayout;
  for (QPushButton* b : buttons) row->addWidget(b);
  row->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(form);
  layout->addLayout(row);
  layout->addWidget(grid, 1);
  return page;
}

}  // namespace

Tqvyu_shezhi::Tqvyu_shezhi(Database& db, QWidget* parent) : QDialog(parent), db_(db) {
  setObjectName(u"Tqvyu_shezhi"_qs);
  setWindowTitle(u"供热参数设置"_qs);
  fitToScreen(this, {720, 520});

  PageControl1 = named(new QTabWidget(this), "PageControl1");
  // The build functions create widgets without parents; tabPage's layouts and addTab attach them.
  TabSheet1 = named(buildStationTab(), "TabSheet1");
  TabSheet2 = named(buildDistrictTab(), "TabSheet2");
  TabSheet3 = named(buildBuildingTab(), "TabSheet3");
  TabSheet4 = named(buildUnitTab(), "TabSheet4");
  // Tab order must follow AreaLevel, since PageControl1Change casts the tab index to a level and
  // grid() indexes by it.
  PageControl1->addTab(TabSheet1, u"供热站设置"_qs);
  PageControl1->addTab(TabSheet2, u"小区设置"_qs);
  PageControl1->addTab(TabSheet3, u"楼号设置"_qs);
  PageControl1->addTab(TabSheet4, u"单元设置"_qs);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);

  connect(PageControl1, &QTabWidget::currentChanged, this, &Tqvyu_shezhi::PageControl1Change);
  // ComboBox1, ComboBox3 and ComboBox6 get no handler: nothing below them depends on their choice.
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, &Tqvyu_shezhi::ComboBox2Change);
  connect(ComboBox4, &QComboBox::currentIndexChanged, this, &Tqvyu_shezhi::ComboBox4Change);
  connect(ComboBox5, &QComboBox::currentIndexChanged, this, &Tqvyu_shezhi::ComboBox5Change);
  connect(DBGridEh4, &DataGrid::currentRowChanged, this, &Tqvyu_shezhi::DBGridEh4RowChange);
  // editingFinished fires on Enter and on losing focus, so the same value can arrive more than
  // once; sortNumberEdited skips unchanged text.
  connect(sortNumberEdit, &QLineEdit::editingFinished, this, &Tqvyu_shezhi::sortNumberEdited);
  // Enter in a name field adds what it names, as its tab's 添加 does.
  connect(Edit2, &QLineEdit::returnPressed, Button3, &QPushButton::click);
  connect(Edit3, &QLineEdit::returnPressed, Button5, &QPushButton::click);
  connect(Edit4, &QLineEdit::returnPressed, Button7, &QPushButton::click);
  const std::pair<QPushButton*, void (Tqvyu_shezhi::*)()> handlers[] = {
      {Button1, &Tqvyu_shezhi::Button1Click}, {Button10, &Tqvyu_shezhi::Button10Click},
      {Button2, &Tqvyu_shezhi::Button2Click}, {Button3, &Tqvyu_shezhi::Button3Click},
      {Button9, &Tqvyu_shezhi::Button9Click}, {Button4, &Tqvyu_shezhi::Button4Click},
      {Button5, &Tqvyu_shezhi::Button5Click}, {Button6, &Tqvyu_shezhi::Button6Click},
      {Button7, &Tqvyu_shezhi::Button7Click}, {Button8, &Tqvyu_shezhi::Button8Click}};
  // Every button in the table is connected the same way; Button1 and Button10 open a dialog
  // instead of writing directly.
  for (const auto& [b, slot] : handlers) connect(b, &QPushButton::clicked, this, slot);
}

QWidget* Tqvyu_shezhi::buildStationTab() {
  DBGridEh4 = named(new DataGrid, "DBGridEh4");
  sortNumberEdit = named(new QLineEdit, "sortNumberEdit");
  // The validator also accepts an empty field, which sortNumberEdited treats as clearing the
  // number.
  sortNumberEdit->setValidator(new QIntValidator(0, 999999999, sortNumberEdit));
  // Enabled only once DBGridEh4RowChange finds a station row.
  sortNumberEdit->setEnabled(false);
  sortNumberEdit->setMaximumWidth(120);
  Button1 = button(nullptr, u"添加"_qs, "Button1");
  Button10 = button(nullptr, u"修改"_qs, "Button10");
  Button2 = button(nullptr, u"删除"_qs, "Button2");
  return tabPage({{u"排序编号"_qs, sortNumberEdit}}, {Button1, Button10, Button2}, DBGridEh4);
}

QWidget* Tqvyu_shezhi::buildDistrictTab() {
  DBGridEh3 = named(new DataGrid, "DBGridEh3");
  ComboBox1 = named(new QComboBox, "ComboBox1");
  Edit2 = named(new QLineEdit, "Edit2");
  Button3 = button(nullptr, u"添加"_qs, "Button3");
  Button9 = button(nullptr, u"修改"_qs, "Button9");
  Button4 = button(nullptr, u"删除"_qs, "Button4");
  return tabPage({{u"供热站"_qs, ComboBox1}, {u"小区名称"_qs, Edit2}}, {Button3, Button9, Button4}, DBGridEh3);
}

QWidget* Tqvyu_shezhi::buildBuildingTab() {
  DBGridEh2 = named(new DataGrid, "DBGridEh2");
  ComboBox2 = named(new QComboBox, "ComboBox2");
  ComboBox3 = named(new QComboBox, "ComboBox3");
  Edit3 = named(new QLineEdit, "Edit3");
  Button5 = button(nullptr, u"添加"_qs, "Button5");
  Button6 = button(nullptr, u"删除"_qs, "Button6");
  return tabPage({{u"供热站"_qs, ComboBox2}, {u"小区名称"_qs, ComboBox3}, {u"楼  号"_qs, Edit3}}, {Button5, Button6},
                 DBGridEh2);
}

QWidget* Tqvyu_shezhi::buildUnitTab() {
  DBGridEh1 = named(new DataGrid, "DBGridEh1");
  DBGridEh1->setColumnTitle(u"大楼名称"_qs, u"楼号"_qs);
  ComboBox4 = named(new QComboBox, "ComboBox4");
  ComboBox5 = named(new QComboBox, "ComboBox5");
  ComboBox6 = named(new QComboBox, "ComboBox6");
  Edit4 = named(new QLineEdit, "Edit4");
  Button7 = button(nullptr, u"添加"_qs, "Button7");
  Button8 = button(nullptr, u"删除"_qs, "Button8");
  return tabPage({{u"供热站"_qs, ComboBox4}, {u"小区名称"_qs, ComboBox5}, {u"楼  号"_qs, ComboBox6},
                  {u"单元名称"_qs, Edit4}},
                 {Button7, Button8}, DBGridEh1);
}

bool Tqvyu_shezhi::mayOpen() { return hasRight(session(), 1, 1); }

// Without the right, exec returns Rejected at once and nothing is shown.
int Tqvyu_shezhi::exec() { return mayOpen() ? QDialog::exec() : int(QDialog::Rejected); }

// Also covers show(), which goes through setVisible.
void Tqvyu_shezhi::setVisible(bool visible) {
  if (visible && !mayOpen()) return;
  QDialog::setVisible(visible);
}

void Tqvyu_shezhi::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // currentChanged does not fire when the index is already 0, so the load is called directly;
  // otherwise switching the tab triggers it.
  if (PageControl1->currentIndex() == 0)
    PageControl1Change(0);
  else
    PageControl1->setCurrentIndex(0);
}

void Tqvyu_shezhi::keyPressEvent(QKeyEvent* event) {
  // A field has done its own Enter already; on a focused button Enter presses it.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The event is accepted either way, so QDialog never handles Enter as a default-button press.
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) focused->click();
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

DataGrid* Tqvyu_shezhi::grid(AreaLevel level) const {
  const std::array<DataGrid*, 4> grids{DBGridEh4, DBGridEh3, DBGridEh2, DBGridEh1};
  // Index 0 is the station tab's grid, 3 the unit tab's, matching the tab order.
  return grids[int(level)];
}

void Tqvyu_shezhi::PageControl1Change(int index) {
  const auto level = AreaLevel(index);
  QStringList stations;
  if (!showErrors(this, [&] { stations = stationNames(db_); })) return;
  // The station tab uses no pick list; its names are read but only the grid reload follows.
  if (level == AreaLevel::District) refill(ComboBox1, stations);
  if (level == AreaLevel::Building) {
    refill(ComboBox2, stations);
    // refill blocks signals, so the district list is refilled by calling the handler here.
    ComboBox2Change();
  }
  if (level == AreaLevel::Unit) {
    refill(ComboBox4, stations);
    // ComboBox4Change goes on to ComboBox5Change, so stations, districts and buildings are all
    // refilled.
    ComboBox4Change();
  }
  reloadGrid(level);
}

void Tqvyu_shezhi::ComboBox2Change() {
  // If the read throws, refill is skipped and ComboBox3 keeps its old items.
  showErrors(this, [&] { refill(ComboBox3, districtNames(db_, ComboBox2->currentText())); });
}

void Tqvyu_shezhi::ComboBox4Change() {
  showErrors(this, [&] { refill(ComboBox5, districtNames(db_, ComboBox4->currentText())); });
  // Runs even when the district read failed, so the building list follows whatever ComboBox5 now
  // shows.
  ComboBox5Change();
}

void Tqvyu_shezhi::ComboBox5Change() {
  showErrors(this, [&] {
    refill(ComboBox6, buildingNames(db_, ComboBox4->currentText(), ComboBox5->currentText()));
  });
}

void Tqvyu_shezhi::reloadGrid(AreaLevel level) {
  DataGrid* g = grid(level);
  AreaPath chosen;
  // The choice is taken before setData, since the new rows replace the ones it points at.
  const bool hadChoice = chosenPlace(level, chosen);
  ResultTable rows;
  if (!showErrors(this, [&] { rows = areaRows(db_, level); })) return;
  g->setData(rows);
  if (level == AreaLevel::Station) {  // after 序号: 区域, 排序编号
    g->view()->setColumnWidth(1, 200);
    g->view()->setColumnWidth(2, 100);
  }
  for (int row = 0; hadChoice && row < g->rowCount(); ++row) {
    // Names are compared only down to the grid's level: on the building tab, a row matches when
    // station, district and building all equal the old choice.
    if (areaNames(placeAt(level, row), level) == areaNames(chosen, level)) {
      g->setCurrentRow(row);
      break;
    }
  }
  // Keeps the sort-number field in step with the restored station row.
  if (level == AreaLevel::Station) DBGridEh4RowChange();
}

AreaPath Tqvyu_shezhi::placeAt(AreaLevel level, int row) const {
  const DataGrid* g = grid(level);
  const QStringList columns = g->table().columns;
  AreaPath path;
  QString* names[] = {&path.station, &path.district, &path.building, &path.unit};
  // Names are read by column position, so areaRows must start with station, district, building and
  // unit names; at Building (2), columns 0 to 2 fill station, district and building.
  for (int i = 0; i <= int(level); ++i) *names[i] = g->value(row, columns.value(i)).toString();
  return path;
}

bool Tqvyu_shezhi::chosenPlace(AreaLevel level, AreaPath& path) const {
  // currentRow() is negative when no row is chosen, and the path is then left untouched.
  const int row = grid(level)->currentRow();
  if (row < 0) return false;
  path = placeAt(level, row);
  return true;
}

void Tqvyu_shezhi::DBGridEh4RowChange() {
  const int row = DBGridEh4->currentRow();
  sortNumberEdit->setEnabled(row >= 0);
  // A station without a sort number shows an empty field.
  const QVariant number = row >= 0 ? DBGridEh4->value(row, u"排序编号"_qs) : QVariant();
  sortNumberEdit->setText(number.isNull() ? QString() : number.toString());
}

void Tqvyu_shezhi::sortNumberEdited() {
  AreaPath station;
  if (!chosenPlace(AreaLevel::Station, station)) return;
  const QVariant stored = DBGridEh4->value(DBGridEh4->currentRow(), u"排序编号"_qs);
  const QString typed = sortNumberEdit->text();
  // Unchanged text, including an empty field for a null number, writes nothing.
  if (typed == (stored.isNull() ? QString() : stored.toString())) return;
  // Empty text stores no number; otherwise the validator has already limited the text to digits.
  const std::optional<qint64> number = typed.isEmpty() ? std::nullopt : std::optional<qint64>(typed.toLongLong());
  QString refusal;
  if (!showErrors(this, [&] { refusal = setStationSortNumber(db_, station.station, number, session()); })) return;
  if (!refusal.isEmpty()) Prompt::current().warning(this, refusal);
  // Runs after a refusal too, so the reload puts the stored number back in the field.
  areasWritten(AreaLevel::Station);
}

void Tqvyu_shezhi::areasWritten(AreaLevel level) {
  reloadGrid(level);
  // Emitted after each add, delete and sort-number write.
  Q_EMIT areasChanged();
}

void Tqvyu_shezhi::addPlace(AreaLevel level, const AreaPath& path) {
  QString refusal;
  if (!showErrors(this, [&] { refusal = addArea(db_, level, path, session()); })) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  areasWritten(level);
}

void Tqvyu_shezhi::deleteChosen(AreaLevel level) {
  AreaPath path;
  if (!chosenPlace(level, path)) return;
  // Nothing is written if the user declines.
  if (!Prompt::current().confirm(this, u"确实要删除吗？"_qs)) return;
  QString refusal;
  if (!showErrors(this, [&] { refusal = deleteArea(db_, level, path, session()); })) return;
  if (!refusal.isEmpty()) {
    Prompt::current().warning(this, refusal);
    return;
  }
  areasWritten(level);
}

void Tqvyu_shezhi::openDialog(QDialog* dialog, AreaLevel level) {
  // Window-modal: this window waits for it, yet nothing blocks.
  dialog->setWindowModality(Qt::WindowModal);
  // level is captured so the grid of the dialog's own tab reloads, whether the dialog was accepted
  // or not.
  connect(dialog, &QDialog::finished, this, [this, dialog, level] {
    dialog->deleteLater();
    reloadGrid(level);
  });
  dialog->show();
}

void Tqvyu_shezhi::Button1Click() {
  auto* dialog = new TFxiugai_gongrezhan(db_, this);
  dialog->startAdd();
  // areasChanged fires only on acceptance; openDialog reloads the grid on any close.
  connect(dialog, &QDialog::accepted, this, &Tqvyu_shezhi::areasChanged);
  openDialog(dialog, AreaLevel::Station);
}

void Tqvyu_shezhi::Button10Click() {
  AreaPath station;
  if (!chosenPlace(AreaLevel::Station, station)) return;
  auto* dialog = new TFxiugai_gongrezhan(db_, this);
  dialog->startRename(station.station);
  connect(dialog, &QDialog::accepted, this, &Tqvyu_shezhi::areasChanged);
  openDialog(dialog, AreaLevel::Station);
}

void Tqvyu_shezhi::Button2Click() { deleteChosen(AreaLevel::Station); }

void Tqvyu_shezhi::Button3Click() {
  // Only station and district are filled for a district path; the rest stay empty.
  addPlace(AreaLevel::District, {ComboBox1->currentText(), Edit2->text()});
}

void Tqvyu_shezhi::Button9Click() {
  AreaPath district;
  if (!chosenPlace(AreaLevel::District, district)) return;
  auto* dialog = new TFxiugai_xiaoqv(db_, this);
  dialog->startChange(district.station, district.district);
  // This dialog reports through districtChanged rather than accepted.
  connect(dialog, &TFxiugai_xiaoqv::districtChanged, this, &Tqvyu_shezhi::areasChanged);
  openDialog(dialog, AreaLevel::District);
}

void Tqvyu_shezhi::Button4Click() { deleteChosen(AreaLevel::District); }

void Tqvyu_shezhi::Button5Click() {
  addPlace(AreaLevel::Building, {ComboBox2->currentText(), ComboBox3->currentText(), Edit3->text()});
}

void Tqvyu_shezhi::Button6Click() { deleteChosen(AreaLevel::Building); }

void Tqvyu_shezhi::Button7Click() {
  // The unit path is filled from the three pick lists and the typed unit name.
  addPlace(AreaLevel::Unit,
           {ComboBox4->currentText(), ComboBox5->currentText(), ComboBox6->currentText(), Edit4->text()});
}

void Tqvyu_shezhi::Button8Click() { deleteChosen(AreaLevel::Unit); }

}  // namespace hc
